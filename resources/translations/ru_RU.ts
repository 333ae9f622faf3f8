<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AppMainWindow</name>
    <message>
        <source>Fatal error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>File &quot;%1&quot; not found, reinstall application</source>
        <translation>Файл &quot;%1&quot; не найден, переустановите приложение</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Installer file &quot;%1&quot; not found</source>
        <translation>Файл установщика &quot;%1&quot; не найден</translation>
    </message>
    <message>
        <source>Installer file &quot;%1&quot; cannot be read</source>
        <translation>Не удаётся прочитать файл установщика &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Installer file is damaged: checksum mismatch</source>
        <translation>Файл установщика повреждён: контрольная сумма не совпадает</translation>
    </message>
    <message>
        <source>URL is emtpy</source>
        <translation>URL пуст</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;</source>
        <translation>Не удаётся создать файл &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;</source>
        <translation>Не удаётся записать файл &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Download error: code - %1</source>
        <translation>Ошибка загрузки: код - %1</translation>
    </message>
    <message>
        <source>Download completed</source>
        <translation>Загрузка завершена</translation>
    </message>
    <message>
        <source>Download canceled</source>
        <translation>Загрузка отменена</translation>
    </message>
    <message>
        <source>Cannot start the installer</source>
        <translation>Не удаётся запустить установщик</translation>
    </message>
</context>
<context>
    <name>ThreadManager</name>
    <message>
        <source>Timeout expired</source>
        <translation>Время ожидания истекло</translation>
    </message>
</context>
</TS>
