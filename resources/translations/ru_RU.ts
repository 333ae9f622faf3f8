<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AppDialog</name>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Don't Save</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Вопрос</translation>
    </message>
</context>
<context>
    <name>SideToolBar</name>
    <message>
        <source>Effects</source>
        <translation>Эффекты</translation>
    </message>
    <message>
        <source>Firmware change</source>
        <translation>Смена прошивки</translation>
    </message>
    <message>
        <source>Experimental functions</source>
        <translation>Экспериментальные функции</translation>
    </message>
    <message>
        <source>Custom effects</source>
        <translation>Пользовательские эффекты</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>About program</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Update program</source>
        <translation>Обновить программу</translation>
    </message>
</context>
<context>
    <name>TopToolBar</name>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Не подключено</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Поддержать</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Fatal error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <source>Save effect list before exiting program?</source>
        <translation>Сохранить список эффектов перед выходом из программы?</translation>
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
<context>
    <name>Midi</name>
    <message>
        <source>Check device: response time from the device has expired</source>
        <translation>Проверка устройства: время ожидания ответа от устройства истекло</translation>
    </message>
    <message>
        <source>Completed, reboot your device</source>
        <translation>Готово, перезагрузите устройство</translation>
    </message>
    <message>
        <source>Completed, reboot your device with factory reset</source>
        <translation>Готово, перезагрузите устройство со сбросом к заводским настройкам</translation>
    </message>
    <message>
        <source>Completed, restart your device</source>
        <translation>Готово, перезапустите устройство</translation>
    </message>
    <message>
        <source>Device is in unknown mode</source>
        <translation>Устройство находится в неизвестном режиме</translation>
    </message>
    <message>
        <source>Exit firmware update mode error</source>
        <translation>Ошибка выхода из режима обновления прошивки</translation>
    </message>
    <message>
        <source>Exit fs write error</source>
        <translation>Ошибка завершения записи файловой системы</translation>
    </message>
    <message>
        <source>Exit fw write error</source>
        <translation>Ошибка завершения записи прошивки</translation>
    </message>
    <message>
        <source>The response time from the device has expired</source>
        <translation>Время ожидания ответа от устройства истекло</translation>
    </message>
</context>
<context>
    <name>EffectListFile</name>
    <message>
        <source>Error: file not exist or permision denid</source>
        <translation>Ошибка: файл не существует или доступ запрещён</translation>
    </message>
    <message>
        <source>Error: file not open or not created</source>
        <translation>Ошибка: файл не открыт или не создан</translation>
    </message>
    <message>
        <source>File json format error</source>
        <translation>Ошибка формата JSON в файле</translation>
    </message>
</context>
<context>
    <name>EffectModel</name>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Блокировка</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбор</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
</context>
</TS>
