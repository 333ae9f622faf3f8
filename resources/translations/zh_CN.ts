<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AppMainWindow</name>
    <message>
        <source>Fatal error</source>
        <translation>严重错误</translation>
    </message>
</context>
</TS>
