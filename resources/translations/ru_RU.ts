<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutFrame</name>
    <message>
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Проверка обновлений...</translation>
    </message>
    <message>
        <source>No updates available</source>
        <translation>Обновлений нет</translation>
    </message>
    <message>
        <source>Install new version: %1</source>
        <translation>Установить новую версию: %1</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>A program that manages the effects in these pedals and multi-effects for guitar and bass:
Zoom MS-50G, MS-60B, MS-70CDR, G1on, G1Xon, B1on, B1Xon, G1on-AK, G1Xon-K,
G1 Four, G1X Four, B1 Four, B1X Four, A1 Four, A1X Four, G3n, G3Xn, B3n, G5n.

It writes any effect of these pedals to any of them. Only the effects are written and the firmware
stays as it is, so writing is safe: the pedal still works if a write is interrupted.</source>
        <translation>Программа для управления эффектами в этих педалях и процессорах эффектов для гитары и бас-гитары:
Zoom MS-50G, MS-60B, MS-70CDR, G1on, G1Xon, B1on, B1Xon, G1on-AK, G1Xon-K,
G1 Four, G1X Four, B1 Four, B1X Four, A1 Four, A1X Four, G3n, G3Xn, B3n, G5n.

Она записывает любой эффект из этих педалей в любую из них. Записываются только эффекты,
а прошивка остаётся прежней, поэтому запись безопасна: педаль будет работать, даже если запись прервётся.</translation>
    </message>
    <message>
        <source>Web-site:</source>
        <translation>Веб-сайт:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>Эл. почта:</translation>
    </message>
    <message>
        <source>Telegram:</source>
        <translation>Telegram:</translation>
    </message>
    <message>
        <source>Vkontakte:</source>
        <translation>ВКонтакте:</translation>
    </message>
    <message>
        <source>Libraries used:</source>
        <translation>Используемые библиотеки:</translation>
    </message>
    <message>
        <source>GNU Lesser General Public License v3.0</source>
        <translation>Лицензия GNU Lesser General Public License v3.0</translation>
    </message>
    <message>
        <source>OpenSSL License and the original SSLeay License</source>
        <translation>Лицензия OpenSSL и исходная лицензия SSLeay</translation>
    </message>
    <message>
        <source>RtMidi license (MIT-style)</source>
        <translation>Лицензия RtMidi (в стиле MIT)</translation>
    </message>
    <message>
        <source>Radial progress item, part of this program, under its license</source>
        <translation>Круговой индикатор выполнения, часть этой программы, под её лицензией</translation>
    </message>
    <message>
        <source>Update check failed, check again</source>
        <translation>Проверка обновлений не удалась, проверить ещё раз</translation>
    </message>
    <message>
        <source>OpenSSL (not found: secure connections are unavailable)</source>
        <translation>OpenSSL (не найдена: защищённые соединения недоступны)</translation>
    </message>
    <message>
        <source>Apache License 2.0</source>
        <translation>Лицензия Apache 2.0</translation>
    </message>
    <message>
        <source>No update server is configured</source>
        <translation>Сервер обновлений не настроен</translation>
    </message>
</context>
<context>
    <name>AddressPopup</name>
    <message>
        <source>The page opens in your web browser. If it does not, copy its address:</source>
        <translation>Страница откроется в веб-браузере. Если этого не произошло, скопируйте её адрес:</translation>
    </message>
    <message>
        <source>No web browser could be started. Copy the page&apos;s address:</source>
        <translation>Не удалось запустить веб-браузер. Скопируйте адрес страницы:</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Скопировано</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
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
        <source>Don&apos;t Save</source>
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
    <name>BackupFolder</name>
    <message>
        <source>No folder was chosen for the backup, so nothing was read.</source>
        <translation>Папка для резервной копии не выбрана, поэтому ничего не прочитано.</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder; choose a folder for the backup.</source>
        <translation>%1 — это файл, а не папка; выберите папку для резервной копии.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made, because %2 is a file; choose another folder for the backup.</source>
        <translation>Папку %1 нельзя создать, потому что %2 — это файл; выберите другую папку для резервной копии.</translation>
    </message>
</context>
<context>
    <name>BottomBar</name>
    <message>
        <source>File:  *</source>
        <translation>Файл:  *</translation>
    </message>
    <message>
        <source>File:  </source>
        <translation>Файл:  </translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>без имени</translation>
    </message>
    <message>
        <source>Effects/FS: %1/%2 pages</source>
        <translation>Эффекты/ФС: %1/%2 страниц</translation>
    </message>
    <message>
        <source>Effects/Size to:  upload %1/%2   delete %3/%4   update %5/%6 free</source>
        <translation>Эффекты/размер:  загрузить %1/%2   удалить %3/%4   обновить %5/%6 свободно</translation>
    </message>
    <message>
        <source>Pages: %1/%2</source>
        <translation>Страницы: %1/%2</translation>
    </message>
    <message>
        <source>upload %1/%2   delete %3/%4   update %5/%6</source>
        <translation>загрузить %1/%2   удалить %3/%4   обновить %5/%6</translation>
    </message>
</context>
<context>
    <name>CheckerSave</name>
    <message>
        <source>File name: </source>
        <translation>Имя файла: </translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>без имени</translation>
    </message>
    <message>
        <source>Effects generation: %1</source>
        <translation>Поколение эффектов: %1</translation>
    </message>
</context>
<context>
    <name>CliArguments</name>
    <message>
        <source>the option %1 needs a value</source>
        <translation>параметру %1 нужно значение</translation>
    </message>
    <message>
        <source>the option %1 takes no value</source>
        <translation>параметр %1 не принимает значения</translation>
    </message>
    <message>
        <source>unknown option %1 (see --help)</source>
        <translation>неизвестный параметр %1 (см. --help)</translation>
    </message>
    <message>
        <source>no command given (see --help)</source>
        <translation>не указана команда (см. --help)</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see --help)</source>
        <translation>неизвестная команда «%1» (см. --help)</translation>
    </message>
    <message>
        <source>wrong number of arguments; use: stompvault-cli %1</source>
        <translation>неверное число аргументов; используйте: stompvault-cli %1</translation>
    </message>
    <message>
        <source>an empty argument; use: stompvault-cli %1</source>
        <translation>пустой аргумент; используйте: stompvault-cli %1</translation>
    </message>
    <message>
        <source>an option that %1 does not take; use: stompvault-cli %2</source>
        <translation>параметр, который команда %1 не принимает; используйте: stompvault-cli %2</translation>
    </message>
    <message>
        <source>Usage: stompvault-cli [--model NAME] [--json] COMMAND [ARGUMENTS]

Commands:
  pedals                  the connected pedals: model, mode, firmware
  ls                      the pedal&apos;s files and its memory use
  get NAME [FILE]         copy a file from the pedal (to FILE, default ./NAME)
  put FILE [NAME]         copy a file to the pedal (under NAME, default the file&apos;s name)
  rm NAME                 delete a file on the pedal
  import [-o LIST.stv]    the installed effects (saved as an effect list with -o)
  write LIST.stv          write an effect list to the pedal, as the interface does
  backup DIR              save every file of the pedal in DIR (a new folder in it when not empty)
  restore DIR             make the pedal hold exactly the files of the backup in DIR
  undo                    put the pedal back as it was before the last write (again: redo)

Options:
  --model NAME   the pedal to use when several are connected (and the model expected)
  --json         print one JSON object on standard output
  --replace      get, put, import: replace a file that exists
  --force        put, rm: touch the pedal&apos;s own files (its effect list)
  --yes          write: go on when the pedal is in update mode (erases its effect memory)
                 or when the list leaves out effects the pedal carries (deletes them);
                 restore: carry out the changes (without it they are only shown)
  -h, --help     this text

Exit codes: 0 success, 1 the operation failed, 2 wrong command line,
3 no pedal (or several and none chosen), 4 the pedal is in use by Stompvault.
</source>
        <translation>Использование: stompvault-cli [--model МОДЕЛЬ] [--json] КОМАНДА [АРГУМЕНТЫ]

Команды:
  pedals                  подключённые педали: модель, режим, прошивка
  ls                      файлы педали и заполнение её памяти
  get ИМЯ [ФАЙЛ]          скопировать файл с педали (в ФАЙЛ, по умолчанию ./ИМЯ)
  put ФАЙЛ [ИМЯ]          скопировать файл на педаль (под ИМЕНЕМ, по умолчанию имя файла)
  rm ИМЯ                  удалить файл на педали
  import [-o СПИСОК.stv]  установленные эффекты (с -o сохраняются как список эффектов)
  write СПИСОК.stv        записать список эффектов на педаль, как это делает окно программы
  backup ПАПКА            сохранить все файлы педали в ПАПКУ (в новую папку внутри, если она не пуста)
  restore ПАПКА           сделать так, чтобы на педали были ровно файлы резервной копии из ПАПКИ
  undo                    вернуть педаль к состоянию до последней записи (повторно: повторить запись)

Параметры:
  --model МОДЕЛЬ педаль, если подключено несколько (и ожидаемая модель)
  --json         вывести один объект JSON в стандартный вывод
  --replace      get, put, import: заменить существующий файл
  --force        put, rm: затрагивать собственные файлы педали (её список эффектов)
  --yes          write: продолжить, если педаль в режиме обновления (стирает память эффектов)
                 или если в списке нет эффектов, которые есть на педали (удаляет их);
                 restore: выполнить изменения (без него они только показываются)
  -h, --help     эта справка

Коды выхода: 0 успех, 1 операция не удалась, 2 неверная командная строка,
3 нет педали (или их несколько и ни одна не выбрана), 4 педаль занята программой Stompvault.
</translation>
    </message>
</context>
<context>
    <name>CliCommands</name>
    <message>
        <source>the %1 keeps its effects in no file system that can be reached; ls, get, put and rm work with the pedals of the second generation</source>
        <translation>у %1 нет доступной файловой системы с эффектами; ls, get, put и rm работают с педалями второго поколения</translation>
    </message>
    <message>
        <source>the pedal is in firmware-update mode; switch it off and on again so that it runs normally, then try again</source>
        <translation>педаль в режиме обновления прошивки; выключите и снова включите её, чтобы она работала в обычном режиме, и попробуйте ещё раз</translation>
    </message>
    <message>
        <source>cannot reach the pedal</source>
        <translation>нет связи с педалью</translation>
    </message>
    <message>
        <source>%1: %2 (check the cable and that the pedal is on, then try again; &quot;ls&quot; shows what it holds)</source>
        <translation>%1: %2 (проверьте кабель и что педаль включена, затем попробуйте ещё раз; «ls» покажет, что на ней есть)</translation>
    </message>
    <message>
        <source>no file on the pedal can be called &quot;%1&quot;: %2</source>
        <translation>файл на педали не может называться «%1»: %2</translation>
    </message>
    <message>
        <source>%1 exists; add --replace to overwrite it, or name another file</source>
        <translation>%1 уже существует; добавьте --replace, чтобы перезаписать его, или укажите другой файл</translation>
    </message>
    <message>
        <source>cannot read %1 from the pedal</source>
        <translation>не удалось прочитать %1 с педали</translation>
    </message>
    <message>
        <source>there is no file %1 on the pedal; see the names with &quot;ls&quot;</source>
        <translation>на педали нет файла %1; имена файлов покажет «ls»</translation>
    </message>
    <message>
        <source>cannot write %1 (%2); choose a folder you can write to</source>
        <translation>не удалось записать %1 (%2); выберите папку, доступную для записи</translation>
    </message>
    <message>
        <source>%1 (%2 bytes) copied to %3</source>
        <translation>%1 (%2 байт) скопирован в %3</translation>
    </message>
    <message>
        <source>the effects of the %1 cannot be read</source>
        <translation>эффекты %1 прочитать нельзя</translation>
    </message>
    <message>
        <source>the pedal is in firmware-update mode; its effects can be read only when it runs normally: switch it off and on again, then try again</source>
        <translation>педаль в режиме обновления прошивки; её эффекты можно прочитать только в обычном режиме: выключите и снова включите её, затем попробуйте ещё раз</translation>
    </message>
    <message>
        <source>cannot read the pedal&apos;s effects</source>
        <translation>не удалось прочитать эффекты педали</translation>
    </message>
    <message>
        <source>%1 effects installed</source>
        <translation>установлено эффектов: %1</translation>
    </message>
    <message>
        <source>cannot save %1: %2</source>
        <translation>не удалось сохранить %1: %2</translation>
    </message>
    <message>
        <source>saved as %1</source>
        <translation>сохранено как %1</translation>
    </message>
    <message>
        <source>cannot list the pedal&apos;s files</source>
        <translation>не удалось получить список файлов педали</translation>
    </message>
    <message>
        <source>cannot read the pedal&apos;s memory use</source>
        <translation>не удалось узнать заполнение памяти педали</translation>
    </message>
    <message>
        <source>%1 files; %2 of %3 pages free</source>
        <translation>файлов: %1; свободно страниц: %2 из %3</translation>
    </message>
    <message>
        <source>%1	%2 mode	firmware %3	%4</source>
        <translation>%1	режим: %2	прошивка %3	%4</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>обычный</translation>
    </message>
    <message>
        <source>update</source>
        <translation>обновление</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестна</translation>
    </message>
    <message>
        <source>(in use by Stompvault)	%1</source>
        <translation>(занята Stompvault)	%1</translation>
    </message>
    <message>
        <source>no pedal is connected; connect one and switch it on, then try again</source>
        <translation>педаль не подключена; подключите и включите её, затем попробуйте ещё раз</translation>
    </message>
    <message>
        <source>the pedal cannot take the name &quot;%1&quot;: %2; give another name after the file</source>
        <translation>педаль не может принять имя «%1»: %2; укажите другое имя после файла</translation>
    </message>
    <message>
        <source>%1 is one of the pedal&apos;s own files; add --force if you really mean to write it</source>
        <translation>%1 — собственный файл педали; добавьте --force, если действительно хотите его записать</translation>
    </message>
    <message>
        <source>cannot read %1 (%2)</source>
        <translation>не удалось прочитать %1 (%2)</translation>
    </message>
    <message>
        <source>cannot write %1 to the pedal</source>
        <translation>не удалось записать %1 на педаль</translation>
    </message>
    <message>
        <source>%1 exists on the pedal; add --replace to replace it, or give another name</source>
        <translation>%1 уже есть на педали; добавьте --replace, чтобы заменить его, или укажите другое имя</translation>
    </message>
    <message>
        <source>cannot read the %1 on the pedal before replacing it</source>
        <translation>не удалось прочитать %1 на педали перед заменой</translation>
    </message>
    <message>
        <source>cannot replace %1 on the pedal</source>
        <translation>не удалось заменить %1 на педали</translation>
    </message>
    <message>
        <source>cannot write %1 to the pedal (%2); the old file was put back, try again</source>
        <translation>не удалось записать %1 на педаль (%2); прежний файл возвращён, попробуйте ещё раз</translation>
    </message>
    <message>
        <source>cannot write %1 to the pedal (%2), nor put the old file back; the old file is kept in %3: put it back with &quot;put&quot; once the pedal answers again</source>
        <translation>не удалось записать %1 на педаль (%2) и вернуть прежний файл; прежний файл сохранён в %3: верните его командой «put», когда педаль снова будет отвечать</translation>
    </message>
    <message>
        <source>no file</source>
        <translation>нигде</translation>
    </message>
    <message>
        <source>%1 (%2 bytes) replaced on the pedal</source>
        <translation>%1 (%2 байт) заменён на педали</translation>
    </message>
    <message>
        <source>%1 (%2 bytes) written to the pedal</source>
        <translation>%1 (%2 байт) записан на педаль</translation>
    </message>
    <message>
        <source>%1 is one of the pedal&apos;s own files; add --force if you really mean to delete it</source>
        <translation>%1 — собственный файл педали; добавьте --force, если действительно хотите его удалить</translation>
    </message>
    <message>
        <source>cannot delete %1 on the pedal</source>
        <translation>не удалось удалить %1 на педали</translation>
    </message>
    <message>
        <source>%1 deleted on the pedal</source>
        <translation>%1 удалён с педали</translation>
    </message>
    <message>
        <source>cannot read the effect list %1; check its name</source>
        <translation>не удалось прочитать список эффектов %1; проверьте имя</translation>
    </message>
    <message>
        <source>the %1 cannot be written while it runs normally; start it in firmware-update mode and try again</source>
        <translation>%1 нельзя записать в обычном режиме; запустите её в режиме обновления прошивки и попробуйте ещё раз</translation>
    </message>
    <message>
        <source>the %1 cannot be written in firmware-update mode; switch it off and on again so that it runs normally, then try again</source>
        <translation>%1 нельзя записать в режиме обновления прошивки; выключите и снова включите её, чтобы она работала в обычном режиме, и попробуйте ещё раз</translation>
    </message>
    <message>
        <source>the pedal is in firmware-update mode: the write erases its whole effect memory and writes the list in its place; add --yes to go on</source>
        <translation>педаль в режиме обновления прошивки: запись сотрёт всю память эффектов и запишет вместо неё список; добавьте --yes, чтобы продолжить</translation>
    </message>
    <message>
        <source>cannot use the effect list %1: %2</source>
        <translation>не удалось использовать список эффектов %1: %2</translation>
    </message>
    <message>
        <source>the write did not end: %1</source>
        <translation>запись не завершилась: %1</translation>
    </message>
    <message>
        <source>%1 effects written to the %2</source>
        <translation>записано эффектов на %2: %1</translation>
    </message>
    <message>
        <source>nothing was changed: restoring changes the pedal as shown; add --yes to restore</source>
        <translation>ничего не изменено: восстановление изменит педаль так, как показано; добавьте --yes, чтобы восстановить</translation>
    </message>
    <message>
        <source>the pedal is back as it was before the write of %1: %2 files put back, %3 removed, %4 replaced</source>
        <translation>педаль возвращена к состоянию до записи от %1: файлов возвращено: %2, удалено: %3, заменено: %4</translation>
    </message>
    <message>
        <source>the list leaves out %1 effects the pedal carries (%2), so the write would delete them; nothing was changed: add --yes to go on (undo puts them back)</source>
        <translation>в списке нет %1 эффектов, которые есть на педали (%2), поэтому запись удалила бы их; ничего не изменено: добавьте --yes, чтобы продолжить (undo вернёт их)</translation>
    </message>
</context>
<context>
    <name>CliPedal</name>
    <message>
        <source>the pedal on %1 is in use by Stompvault; close it (or choose another pedal) and try again</source>
        <translation>педаль на порту %1 занята программой Stompvault; закройте её (или выберите другую педаль) и попробуйте ещё раз</translation>
    </message>
    <message>
        <source>unknown pedal model &quot;%1&quot;</source>
        <translation>неизвестная модель педали «%1»</translation>
    </message>
    <message>
        <source>cannot make a lock file in %1 for the pedal on %2; check that the folder exists and can be written, then try again</source>
        <translation>не удалось создать файл блокировки в %1 для педали на порту %2; проверьте, что папка существует и доступна для записи, затем попробуйте ещё раз</translation>
    </message>
    <message>
        <source>no %1 is connected; connect it and switch it on, then try again</source>
        <translation>%1 не подключена; подключите и включите её, затем попробуйте ещё раз</translation>
    </message>
    <message>
        <source>no pedal is connected; connect one and switch it on, then try again</source>
        <translation>педаль не подключена; подключите и включите её, затем попробуйте ещё раз</translation>
    </message>
    <message>
        <source>several pedals are connected (%1); choose one with --model, or leave one connected</source>
        <translation>подключено несколько педалей (%1); выберите одну параметром --model или оставьте подключённой одну</translation>
    </message>
</context>
<context>
    <name>CopyToLibrary</name>
    <message>
        <source>Copy to my library</source>
        <translation>Копирование в мою библиотеку</translation>
    </message>
    <message>
        <source>Copying effects to my library</source>
        <translation>Копирование эффектов в мою библиотеку</translation>
    </message>
</context>
<context>
    <name>CustomEffectsFrame</name>
    <message>
        <source>, hex: </source>
        <translation>, hex: </translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Задать</translation>
    </message>
    <message>
        <source>Save icon</source>
        <translation>Сохранить иконку</translation>
    </message>
    <message>
        <source>Calc size hex</source>
        <translation>Рассчитать размер hex</translation>
    </message>
    <message>
        <source>Save hex</source>
        <translation>Сохранить hex</translation>
    </message>
    <message>
        <source>Find by pattern:</source>
        <translation>Поиск по шаблону:</translation>
    </message>
    <message>
        <source>Find pt. 23x32</source>
        <translation>Шаблон 23x32</translation>
    </message>
    <message>
        <source>Find pt. 24x32</source>
        <translation>Шаблон 24x32</translation>
    </message>
    <message>
        <source>Find pt. 22x32</source>
        <translation>Шаблон 22x32</translation>
    </message>
    <message>
        <source>Find pt. 47x32</source>
        <translation>Шаблон 47x32</translation>
    </message>
    <message>
        <source>Offset: </source>
        <translation>Смещение: </translation>
    </message>
    <message>
        <source>Length: </source>
        <translation>Длина: </translation>
    </message>
    <message>
        <source>Length hex: </source>
        <translation>Длина hex: </translation>
    </message>
</context>
<context>
    <name>DeviceModeDialog</name>
    <message>
        <source>Change device mode</source>
        <translation>Смена режима устройства</translation>
    </message>
    <message>
        <source>- without pressing any buttons, connect the device to the computer using a USB cable</source>
        <translation>- не нажимая никаких кнопок, подключите устройство к компьютеру USB-кабелем</translation>
    </message>
    <message>
        <source>- while holding down the up and down buttons, connect the device to the computer using the USB cable</source>
        <translation>- удерживая кнопки вверх и вниз, подключите устройство к компьютеру USB-кабелем</translation>
    </message>
    <message>
        <source>- while holding both footswitches, connect the device to the computer using the USB cable</source>
        <translation>- удерживая оба футсвича, подключите устройство к компьютеру USB-кабелем</translation>
    </message>
    <message>
        <source>- connect the device to the computer using the USB cable, while holding both footswitches FS1 and FS2 set the POWER switch to ON</source>
        <translation>- подключите устройство к компьютеру USB-кабелем и, удерживая оба футсвича FS1 и FS2, переведите выключатель POWER в положение ON</translation>
    </message>
    <message>
        <source>Restart the device in firmware update mode:</source>
        <translation>Перезапустите устройство в режиме обновления прошивки:</translation>
    </message>
    <message>
        <source>Restart the device in normal mode:</source>
        <translation>Перезапустите устройство в обычном режиме:</translation>
    </message>
    <message>
        <source>- turn off the device</source>
        <translation>- выключите устройство</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>DeviceOperations</name>
    <message>
        <source>Save effect list before import installed effects?</source>
        <translation>Сохранить список эффектов перед импортом установленных эффектов?</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Устройство не подключено</translation>
    </message>
    <message>
        <source>The files were deleted; press Write to bring the pedal&apos;s effect list up to date.</source>
        <translation>Файлы удалены; нажмите «Записать», чтобы обновить список эффектов педали.</translation>
    </message>
    <message>
        <source>This pedal model cannot tell which effects it holds, so there is nothing to import</source>
        <translation>Эта модель педали не сообщает, какие эффекты в ней записаны, поэтому импортировать нечего</translation>
    </message>
    <message>
        <source>No pedal is connected: connect the pedal to import the list of its effects</source>
        <translation>Педаль не подключена: подключите педаль, чтобы импортировать список её эффектов</translation>
    </message>
    <message>
        <source>No pedal is connected: connect the pedal to write effects to it</source>
        <translation>Педаль не подключена: подключите педаль, чтобы записать в неё эффекты</translation>
    </message>
    <message>
        <source>Write the selected effects (%1) to the %2 in update mode?</source>
        <translation>Записать выбранные эффекты (%1) в %2 в режиме обновления?</translation>
    </message>
    <message>
        <source>This erases everything in the pedal&apos;s effect memory, including effects that are not selected, and writes the selected effects in its place (%1 KB).</source>
        <translation>Вся память эффектов педали будет стёрта, включая невыбранные эффекты, и вместо неё будут записаны выбранные эффекты (%1 КБ).</translation>
    </message>
    <message>
        <source>It takes %1. Do not switch the pedal off or unplug it until the write has ended.</source>
        <translation>Это займёт %1. Не выключайте и не отсоединяйте педаль, пока запись не закончится.</translation>
    </message>
    <message>
        <source>Write to the pedal</source>
        <translation>Запись в педаль</translation>
    </message>
</context>
<context>
    <name>DialogRequest</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>EffectCard</name>
    <message>
        <source>Version: %1, available version: %2</source>
        <translation>Версия: %1, доступна версия: %2</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
    <message>
        <source>Page size: %1, available: %2</source>
        <translation>Размер в страницах: %1, доступно: %2</translation>
    </message>
    <message>
        <source>Page size: %1</source>
        <translation>Размер в страницах: %1</translation>
    </message>
</context>
<context>
    <name>EffectFolderSaver</name>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>Не удалось создать папку %1.</translation>
    </message>
    <message>
        <source>%1 could not be saved without replacing a file of the same name in %2.</source>
        <translation>%1 нельзя сохранить, не заменив файл с тем же именем в %2.</translation>
    </message>
    <message>
        <source>%1 could not be saved in %2: %3.</source>
        <translation>Не удалось сохранить %1 в %2: %3.</translation>
    </message>
</context>
<context>
    <name>EffectManager</name>
    <message>
        <source>File format error: FileVerison not found</source>
        <translation>Ошибка формата файла: FileVerison не найден</translation>
    </message>
    <message>
        <source>File format error: EffectGeneration not found</source>
        <translation>Ошибка формата файла: EffectGeneration не найден</translation>
    </message>
    <message>
        <source>File format error: EffectGeneration not supported</source>
        <translation>Ошибка формата файла: EffectGeneration не поддерживается</translation>
    </message>
    <message>
        <source>File format error: ZdlVersion not found</source>
        <translation>Ошибка формата файла: ZdlVersion не найден</translation>
    </message>
    <message>
        <source>File format error: ZdlVersion not supported</source>
        <translation>Ошибка формата файла: ZdlVersion не поддерживается</translation>
    </message>
    <message>
        <source>File format error: version not supported</source>
        <translation>Ошибка формата файла: версия не поддерживается</translation>
    </message>
    <message>
        <source>File format error: FilterDevices not found</source>
        <translation>Ошибка формата файла: FilterDevices не найден</translation>
    </message>
    <message>
        <source>File format error: FilterTypes not found</source>
        <translation>Ошибка формата файла: FilterTypes не найден</translation>
    </message>
    <message>
        <source>File format error: Effects not found</source>
        <translation>Ошибка формата файла: Effects не найден</translation>
    </message>
    <message>
        <source>The file holds an effect list for pedals of effect generation %1, but the selected pedal is of effect generation %2</source>
        <translation>Файл содержит список эффектов для педалей %1-го поколения эффектов, а выбранная педаль относится к %2-му поколению</translation>
    </message>
    <message>
        <source>Error: the file cannot be opened or created</source>
        <translation>Ошибка: файл не удаётся открыть или создать</translation>
    </message>
    <message>
        <source>Error: the file does not exist or cannot be read</source>
        <translation>Ошибка: файл не существует или не может быть прочитан</translation>
    </message>
    <message>
        <source>File format error: the file is not valid JSON</source>
        <translation>Ошибка формата файла: файл не является корректным JSON</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file (a folder, a device or a pipe) and cannot be an effect list.</source>
        <translation>«%1» — не обычный файл (папка, устройство или канал) и не может быть списком эффектов.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too large (%2 bytes) to be an effect list.</source>
        <translation>«%1» слишком велик (%2 байт) для списка эффектов.</translation>
    </message>
    <message>
        <source>File format error: %1 is not %2</source>
        <translation>Ошибка формата файла: %1 — не %2</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>объект</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>true или false</translation>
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
<context>
    <name>EffectProperty</name>
    <message>
        <source>%1 properties:</source>
        <translation>Свойства %1:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>From devices:</source>
        <translation>Из устройств:</translation>
    </message>
    <message>
        <source>Nonstandard effect</source>
        <translation>Нестандартный эффект</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Описание:</translation>
    </message>
</context>
<context>
    <name>EffectTypes</name>
    <message>
        <source>Dynamics</source>
        <translation>Динамика</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Перегруз</translation>
    </message>
    <message>
        <source>AMP Simulator</source>
        <translation>Усилитель</translation>
    </message>
    <message>
        <source>Bass Drive</source>
        <translation>Бас-перегруз</translation>
    </message>
    <message>
        <source>Bass AMP Simulator</source>
        <translation>Бас-усилитель</translation>
    </message>
    <message>
        <source>Cabinet</source>
        <translation>Кабинет</translation>
    </message>
    <message>
        <source>Modulation</source>
        <translation>Модуляция</translation>
    </message>
    <message>
        <source>SFX</source>
        <translation>Спецэффекты</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>Reverb</source>
        <translation>Реверберация</translation>
    </message>
    <message>
        <source>Pedal</source>
        <translation>Педаль</translation>
    </message>
    <message>
        <source>Acoustic guitar</source>
        <translation>Акустика</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Прочие</translation>
    </message>
    <message>
        <source>From folder</source>
        <translation>Из папки</translation>
    </message>
</context>
<context>
    <name>EffectsFrame</name>
    <message>
        <source>Import list of installed effects from device (%1)</source>
        <translation>Импортировать список установленных эффектов из устройства (%1)</translation>
    </message>
    <message>
        <source>Write effects to device (%1)</source>
        <translation>Записать эффекты в устройство (%1)</translation>
    </message>
    <message>
        <source>Loading the library…</source>
        <translation>Загрузка библиотеки…</translation>
    </message>
</context>
<context>
    <name>EffectsReader</name>
    <message>
        <source>Preparation</source>
        <translation>Подготовка</translation>
    </message>
    <message>
        <source>Parsing FLST_SEQ.ZT2</source>
        <translation>Разбор FLST_SEQ.ZT2</translation>
    </message>
    <message>
        <source>Listing files: %1</source>
        <translation>Чтение списка файлов: %1</translation>
    </message>
    <message>
        <source>Deleting file: %1</source>
        <translation>Удаление файла: %1</translation>
    </message>
</context>
<context>
    <name>EffectsTable</name>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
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
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
</context>
<context>
    <name>EffectsToolBar</name>
    <message>
        <source>New (%1)</source>
        <translation>Новый (%1)</translation>
    </message>
    <message>
        <source>Open (%1)</source>
        <translation>Открыть (%1)</translation>
    </message>
    <message>
        <source>Save (%1)</source>
        <translation>Сохранить (%1)</translation>
    </message>
    <message>
        <source>Save as (%1)</source>
        <translation>Сохранить как (%1)</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Память</translation>
    </message>
    <message>
        <source>Memory fill: </source>
        <translation>Заполнение памяти: </translation>
    </message>
    <message>
        <source>Selected: %1 of %2</source>
        <translation>Выбрано: %1 из %2</translation>
    </message>
</context>
<context>
    <name>EffectsWriter</name>
    <message>
        <source>These effects come from the built-in demonstration library. Its files are synthetic and could leave a real pedal unusable, so they are only written to the simulated pedal. Nothing was sent to the device.</source>
        <translation>Эти эффекты взяты из встроенной демонстрационной библиотеки. Её файлы синтетические и могут вывести настоящую педаль из строя, поэтому они записываются только в симулятор педали. В устройство ничего не отправлено.</translation>
    </message>
    <message>
        <source>Writing file: %1</source>
        <translation>Запись файла: %1</translation>
    </message>
    <message>
        <source>Total progress: %1 of %2</source>
        <translation>Общий прогресс: %1 из %2</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>Подготовка</translation>
    </message>
    <message>
        <source>Total progress:</source>
        <translation>Общий прогресс:</translation>
    </message>
    <message>
        <source>Device is not in normal mode, end write</source>
        <translation>Устройство не в обычном режиме, запись прекращена</translation>
    </message>
    <message>
        <source>Updating FLST_SEQ.ZT2</source>
        <translation>Обновление FLST_SEQ.ZT2</translation>
    </message>
    <message>
        <source>Deleting file: %1</source>
        <translation>Удаление файла: %1</translation>
    </message>
    <message>
        <source>Deleting completed</source>
        <translation>Удаление завершено</translation>
    </message>
    <message>
        <source>Writing files</source>
        <translation>Запись файлов</translation>
    </message>
    <message>
        <source>Cannot open file: %1</source>
        <translation>Не удаётся открыть файл: %1</translation>
    </message>
    <message>
        <source>Writing completed</source>
        <translation>Запись завершена</translation>
    </message>
    <message>
        <source>Device not found</source>
        <translation>Устройство не найдено</translation>
    </message>
    <message>
        <source>Erasing flash memory</source>
        <translation>Стирание флеш-памяти</translation>
    </message>
    <message>
        <source>The pedal&apos;s effect list cannot name so many effects, so nothing was written; choose fewer effects and write again.</source>
        <translation>Список эффектов педали не может содержать столько эффектов, поэтому ничего не записано; выберите меньше эффектов и запишите снова.</translation>
    </message>
    <message>
        <source>The effect list was written to the pedal but could not be read back to check it (%1); please write again.</source>
        <translation>Список эффектов записан в педаль, но его не удалось прочитать обратно для проверки (%1); запишите ещё раз.</translation>
    </message>
    <message>
        <source>The effect list on the pedal differs from the one written; please write again.</source>
        <translation>Список эффектов в педали отличается от записанного; запишите ещё раз.</translation>
    </message>
    <message>
        <source>The effects on the pedal have not been read, so nothing was written; import them from the pedal (Ctrl+R) and write again.</source>
        <translation>Эффекты в педали не прочитаны, поэтому ничего не записано; импортируйте их из педали (Ctrl+R) и запишите снова.</translation>
    </message>
    <message>
        <source>The effects &quot;%1&quot; and &quot;%2&quot; would both be stored on the pedal as %3, so nothing was written; leave one of them out and write again.</source>
        <translation>Эффекты &quot;%1&quot; и &quot;%2&quot; были бы сохранены в педали под одним именем %3, поэтому ничего не записано; уберите один из них и запишите снова.</translation>
    </message>
    <message>
        <source>The effect &quot;%1&quot; would be stored on the pedal as %2, the name of a file on the pedal that the library does not know, so nothing was written; leave the effect out, or delete that file from the pedal first.</source>
        <translation>Эффект «%1» был бы записан на педаль под именем %2, а это имя файла на педали, который библиотеке неизвестен, поэтому ничего не записано; не выбирайте этот эффект или сначала удалите этот файл с педали.</translation>
    </message>
    <message>
        <source>The pedal is left in working order, with an effect list that names only files it holds; press Write again to finish the write.</source>
        <translation>Педаль осталась в рабочем состоянии: её список эффектов называет только те файлы, что в ней есть; нажмите «Записать» ещё раз, чтобы завершить запись.</translation>
    </message>
    <message>
        <source>The pedal is left in working order, with an effect list that names only files it holds; import its effects to see what it holds now. Undo last write now puts the pedal back as it was before this undo.</source>
        <translation>Педаль осталась в рабочем состоянии, её список эффектов называет только имеющиеся на ней файлы; импортируйте эффекты, чтобы увидеть, что на ней сейчас. «Отменить последнюю запись» теперь вернёт педаль в состояние до этой отмены.</translation>
    </message>
    <message>
        <source>The write was stopped before anything on the pedal changed: %1 could not be read from the pedal to keep it for undo (%2). Check the connection and write again.</source>
        <translation>Запись остановлена до каких-либо изменений на педали: не удалось прочитать %1 с педали, чтобы сохранить для отмены (%2). Проверьте подключение и запишите снова.</translation>
    </message>
    <message>
        <source>Keeping for undo: %1</source>
        <translation>Сохранение для отмены: %1</translation>
    </message>
    <message>
        <source>The write was stopped before anything on the pedal changed, because what it would remove could not be kept for undo: %1 Free some disk space or make the documents folder writable, then write again.</source>
        <translation>Запись остановлена до каких-либо изменений на педали, так как то, что она удалила бы, не удалось сохранить для отмены: %1 Освободите место на диске или разрешите запись в папку документов, затем запишите снова.</translation>
    </message>
    <message>
        <source>The last write was made on the simulated pedal, and its files never go to a real pedal; nothing was changed.</source>
        <translation>Последняя запись была сделана на симуляторе педали, и её файлы никогда не отправляются на настоящую педаль; ничего не изменено.</translation>
    </message>
    <message>
        <source>The pedal&apos;s effect list could not be read (%1); nothing was changed. Check the connection and try again.</source>
        <translation>Не удалось прочитать список эффектов педали (%1); ничего не изменено. Проверьте подключение и попробуйте снова.</translation>
    </message>
</context>
<context>
    <name>EmptyText</name>
    <message>
        <source>No data to display, check filters</source>
        <translation>Нет данных для отображения, проверьте фильтры</translation>
    </message>
</context>
<context>
    <name>Experimental</name>
    <message>
        <source>The file name %1 would leave the chosen folder; nothing was saved</source>
        <translation>Имя файла %1 выводит за пределы выбранной папки; ничего не сохранено</translation>
    </message>
    <message>
        <source>Cannot write file: %1</source>
        <translation>Не удаётся записать файл: %1</translation>
    </message>
    <message>
        <source>Cannot open file: %1</source>
        <translation>Не удаётся открыть файл: %1</translation>
    </message>
</context>
<context>
    <name>ExperimentalFrame</name>
    <message>
        <source>Not supported for this device</source>
        <translation>Не поддерживается для этого устройства</translation>
    </message>
    <message>
        <source>Midi port is not open: device not connected</source>
        <translation>MIDI-порт не открыт: устройство не подключено</translation>
    </message>
    <message>
        <source>Midi port is open</source>
        <translation>MIDI-порт открыт</translation>
    </message>
    <message>
        <source>Midi port is not open: </source>
        <translation>MIDI-порт не открыт: </translation>
    </message>
    <message>
        <source>Midi port is closed</source>
        <translation>MIDI-порт закрыт</translation>
    </message>
    <message>
        <source>Error Midi port closing: </source>
        <translation>Ошибка закрытия MIDI-порта: </translation>
    </message>
    <message>
        <source>FS page size = </source>
        <translation>Размер ФС в страницах = </translation>
    </message>
    <message>
        <source>Free page size = </source>
        <translation>Свободно страниц = </translation>
    </message>
    <message>
        <source>Error Get FS Size: </source>
        <translation>Ошибка получения размера ФС: </translation>
    </message>
    <message>
        <source>Error Get File list: </source>
        <translation>Ошибка получения списка файлов: </translation>
    </message>
    <message>
        <source>Files in device: </source>
        <translation>Файлы в устройстве: </translation>
    </message>
    <message>
        <source>Error Get File info: </source>
        <translation>Ошибка получения сведений о файле: </translation>
    </message>
    <message>
        <source>File name: </source>
        <translation>Имя файла: </translation>
    </message>
    <message>
        <source>File exists: </source>
        <translation>Файл существует: </translation>
    </message>
    <message>
        <source>File byte size: </source>
        <translation>Размер файла в байтах: </translation>
    </message>
    <message>
        <source>File page size: </source>
        <translation>Размер файла в страницах: </translation>
    </message>
    <message>
        <source>File </source>
        <translation>Файл </translation>
    </message>
    <message>
        <source> downloaded</source>
        <translation> скачан</translation>
    </message>
    <message>
        <source>Error downloading </source>
        <translation>Ошибка скачивания </translation>
    </message>
    <message>
        <source> uploaded</source>
        <translation> загружен</translation>
    </message>
    <message>
        <source>Error uploading </source>
        <translation>Ошибка загрузки </translation>
    </message>
    <message>
        <source> deleted</source>
        <translation> удалён</translation>
    </message>
    <message>
        <source>Open Midi port</source>
        <translation>Открыть MIDI-порт</translation>
    </message>
    <message>
        <source>Close Midi port</source>
        <translation>Закрыть MIDI-порт</translation>
    </message>
    <message>
        <source>Get FS size</source>
        <translation>Размер ФС</translation>
    </message>
    <message>
        <source>Get file list</source>
        <translation>Список файлов</translation>
    </message>
    <message>
        <source>Get file info</source>
        <translation>Сведения о файле</translation>
    </message>
    <message>
        <source>Download file</source>
        <translation>Скачать файл</translation>
    </message>
    <message>
        <source>Upload file</source>
        <translation>Загрузить файл</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Удалить файл</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Результат:</translation>
    </message>
    <message>
        <source>Erase result</source>
        <translation>Очистить результат</translation>
    </message>
    <message>
        <source>Select download folder</source>
        <translation>Выберите папку для скачивания</translation>
    </message>
    <message>
        <source>Select file to upload</source>
        <translation>Выберите файл для загрузки</translation>
    </message>
    <message>
        <source>Zoom effect files version 2 (*.zd2, *.ZD2, *.Zd2, *.zD2)</source>
        <translation>Файлы эффектов Zoom версии 2 (*.zd2, *.ZD2, *.Zd2, *.zD2)</translation>
    </message>
    <message>
        <source>All files (*):</source>
        <translation>Все файлы (*):</translation>
    </message>
</context>
<context>
    <name>ExperimentalToolBar</name>
    <message>
        <source>Open FS binary file</source>
        <translation>Открыть двоичный файл ФС</translation>
    </message>
    <message>
        <source>Open FW binary file</source>
        <translation>Открыть двоичный файл прошивки</translation>
    </message>
    <message>
        <source>Open FW with Boot binary file</source>
        <translation>Открыть двоичный файл прошивки с загрузчиком</translation>
    </message>
    <message>
        <source>Write FS bin from file</source>
        <translation>Записать образ ФС из файла</translation>
    </message>
    <message>
        <source>Write FW bin from file</source>
        <translation>Записать прошивку из файла</translation>
    </message>
    <message>
        <source>Write FW with Boot bin from file</source>
        <translation>Записать прошивку с загрузчиком из файла</translation>
    </message>
    <message>
        <source>Binary files (*.bin)</source>
        <translation>Двоичные файлы (*.bin)</translation>
    </message>
</context>
<context>
    <name>FilterColumn</name>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Select all filters</source>
        <translation>Выбрать все фильтры</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ничего</translation>
    </message>
    <message>
        <source>Unselect all filters</source>
        <translation>Снять все фильтры</translation>
    </message>
    <message>
        <source>Effect types:</source>
        <translation>Типы эффектов:</translation>
    </message>
    <message>
        <source>Effects from devices:</source>
        <translation>Эффекты из устройств:</translation>
    </message>
    <message>
        <source>Effects:</source>
        <translation>Эффекты:</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Select all visible effects (%1)</source>
        <translation>Выбрать все видимые эффекты (%1)</translation>
    </message>
    <message>
        <source>Unselect All</source>
        <translation>Снять все</translation>
    </message>
    <message>
        <source>Unselect all visible effects (%1)</source>
        <translation>Снять все видимые эффекты (%1)</translation>
    </message>
</context>
<context>
    <name>FirmwareFrame</name>
    <message>
        <source>- hold down the &quot;Parameter 1&quot; button and turn the device on</source>
        <translation>- удерживая кнопку «Parameter 1», включите устройство</translation>
    </message>
    <message>
        <source>- when the display shows &quot;All INITIALIZE&quot;,
 press the footswitch to start the initialization</source>
        <translation>- когда на дисплее появится «All INITIALIZE»,
 нажмите футсвич, чтобы начать инициализацию</translation>
    </message>
    <message>
        <source>- hold down the &quot;Home&quot; button and turn the device on</source>
        <translation>- удерживая кнопку «Home», включите устройство</translation>
    </message>
    <message>
        <source>- when the display shows &quot;All INITIALIZE&quot;,
 press the &quot;Enter&quot; button to start the initialization</source>
        <translation>- когда на дисплее появится «All INITIALIZE»,
 нажмите кнопку «Enter», чтобы начать инициализацию</translation>
    </message>
    <message>
        <source>- hold down the &quot;Mode switch&quot; button and turn the device on</source>
        <translation>- удерживая кнопку «Mode switch», включите устройство</translation>
    </message>
    <message>
        <source>- when the display shows &quot;All INITIALIZE&quot;,
 select YES with &quot;Parameter knob 1&quot;
 and press either footswitch to start the initialization</source>
        <translation>- когда на дисплее появится «All INITIALIZE»,
 выберите ручкой «Parameter knob 1» YES
 и нажмите любой футсвич, чтобы начать инициализацию</translation>
    </message>
    <message>
        <source>- hold down the &quot;Control knob&quot; and set the POWER switch to ON</source>
        <translation>- удерживая «Control knob», переведите выключатель POWER в положение ON</translation>
    </message>
    <message>
        <source>- when the display shows &quot;All INITIALIZE&quot;,
 turn the &quot;Control knob&quot; to select YES
 - press the &quot;Control knob&quot; to start the initialization</source>
        <translation>- когда на дисплее появится «All INITIALIZE»,
 поверните «Control knob», чтобы выбрать YES
 - нажмите «Control knob», чтобы начать инициализацию</translation>
    </message>
    <message>
        <source>Unknown device model</source>
        <translation>Неизвестная модель устройства</translation>
    </message>
    <message>
        <source>Firmware change is not supported for this device model</source>
        <translation>Смена прошивки не поддерживается для этой модели устройства</translation>
    </message>
    <message>
        <source>Change firmware to:</source>
        <translation>Сменить прошивку на:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>A firmware change overwrites only the Main and Preset sections of the pedal&apos;s memory;</source>
        <translation>Смена прошивки перезаписывает только разделы Main и Preset памяти педали;</translation>
    </message>
    <message>
        <source>the Boot section stays untouched, so the risk of leaving the pedal unusable is small.</source>
        <translation>раздел Boot (загрузчик) не затрагивается, поэтому риск вывести педаль из строя мал.</translation>
    </message>
    <message>
        <source>No effect list comes with the new firmware, and the presets are not guaranteed to work.</source>
        <translation>Список эффектов с новой прошивкой не появится, работа пресетов не гарантируется.</translation>
    </message>
    <message>
        <source>Make sure that the USB cable and the ports of the computer and the pedal work.</source>
        <translation>Убедитесь, что USB-кабели и порты компьютера и педали исправны.</translation>
    </message>
    <message>
        <source>If an error occurs, update the firmware with the manufacturer&apos;s firmware update utility.</source>
        <translation>Если произойдёт ошибка, обновите прошивку утилитой обновления прошивки от производителя.</translation>
    </message>
    <message>
        <source>After changing the firmware, reset the pedal to its factory settings so that it works correctly:</source>
        <translation>После смены прошивки сбросьте педаль к заводским настройкам, чтобы она работала правильно:</translation>
    </message>
    <message>
        <source>- turn the device off</source>
        <translation>- выключите устройство</translation>
    </message>
    <message>
        <source>Change firmware</source>
        <translation>Смена прошивки</translation>
    </message>
    <message>
        <source>Change the firmware of the %1 to %2?</source>
        <translation>Сменить прошивку %1 на %2?</translation>
    </message>
    <message>
        <source>This erases the pedal&apos;s firmware (its Main and Preset sections) and writes the firmware of %1 in its place; the pedal&apos;s presets may not work with it.</source>
        <translation>Прошивка педали (разделы Main и Preset) будет стёрта, и вместо неё будет записана прошивка %1; пресеты педали могут с ней не работать.</translation>
    </message>
    <message>
        <source>It takes %1. Do not switch the pedal off or unplug it until the change has ended.</source>
        <translation>Это займёт %1. Не выключайте и не отсоединяйте педаль, пока смена не закончится.</translation>
    </message>
</context>
<context>
    <name>FlashFailureAdvice</name>
    <message>
        <source>The pedal&apos;s effect memory may be partly erased. Keep the pedal in update mode (do not switch it off) and press Write again.</source>
        <translation>Память эффектов педали, возможно, частично стёрта. Оставьте педаль в режиме обновления (не выключайте её) и снова нажмите «Записать».</translation>
    </message>
    <message>
        <source>The pedal&apos;s effect memory is only partly written. Keep the pedal in update mode (do not switch it off) and press Write again.</source>
        <translation>Память эффектов педали записана лишь частично. Оставьте педаль в режиме обновления (не выключайте её) и снова нажмите «Записать».</translation>
    </message>
    <message>
        <source>The effects were written, but the pedal did not confirm leaving update mode: switch it off and on again.</source>
        <translation>Эффекты записаны, но педаль не подтвердила выход из режима обновления: выключите и снова включите её.</translation>
    </message>
    <message>
        <source>The pedal&apos;s firmware may be partly erased. Keep the pedal in update mode (do not switch it off) and repeat the firmware change; if it was switched off, restart it in update mode and repeat the firmware change.</source>
        <translation>Прошивка педали, возможно, частично стёрта. Оставьте педаль в режиме обновления (не выключайте её) и повторите смену прошивки; если педаль была выключена, запустите её в режиме обновления и повторите смену прошивки.</translation>
    </message>
    <message>
        <source>The pedal&apos;s firmware is only partly written. Keep the pedal in update mode (do not switch it off) and repeat the firmware change; if it was switched off, restart it in update mode and repeat the firmware change.</source>
        <translation>Прошивка педали записана лишь частично. Оставьте педаль в режиме обновления (не выключайте её) и повторите смену прошивки; если педаль была выключена, запустите её в режиме обновления и повторите смену прошивки.</translation>
    </message>
    <message>
        <source>The new firmware was written, but the pedal did not confirm leaving update mode: switch it off and on again, then reset it to its factory settings.</source>
        <translation>Новая прошивка записана, но педаль не подтвердила выход из режима обновления: выключите и снова включите её, затем сбросьте её к заводским настройкам.</translation>
    </message>
    <message>
        <source>The flash is only partly written. Keep the pedal in update mode (do not switch it off) and repeat the write.</source>
        <translation>Флеш-память записана лишь частично. Оставьте педаль в режиме обновления (не выключайте её) и повторите запись.</translation>
    </message>
    <message>
        <source>The image was written, but the pedal did not confirm leaving update mode: switch it off and on again.</source>
        <translation>Образ записан, но педаль не подтвердила выход из режима обновления: выключите и снова включите её.</translation>
    </message>
</context>
<context>
    <name>FlashQuestion</name>
    <message>
        <source>about %1 seconds</source>
        <translation>около %1 с</translation>
    </message>
    <message>
        <source>about %1 minutes</source>
        <translation>около %1 мин</translation>
    </message>
</context>
<context>
    <name>FolderRow</name>
    <message>
        <source>Folder not selected</source>
        <translation>Папка не выбрана</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
</context>
<context>
    <name>FramePlaceholder</name>
    <message>
        <source>Not available in this version</source>
        <translation>Недоступно в этой версии</translation>
    </message>
</context>
<context>
    <name>FsImageBuilder</name>
    <message>
        <source>Cannot open file: %1</source>
        <translation>Не удаётся открыть файл: %1</translation>
    </message>
    <message>
        <source>Effect file %1 has the effect identifier %2, which another file already has

Current file: %3

Previous file: %4</source>
        <translation>У файла эффекта %1 идентификатор эффекта %2, который уже есть у другого файла

Текущий файл: %3

Предыдущий файл: %4</translation>
    </message>
    <message>
        <source>Too many effects for the effect list of the device</source>
        <translation>Слишком много эффектов для списка эффектов устройства</translation>
    </message>
    <message>
        <source>FS.bin size is greater than the maximum</source>
        <translation>Размер FS.bin больше максимального</translation>
    </message>
    <message>
        <source>FS.bin size mismatch</source>
        <translation>Размер FS.bin не совпадает</translation>
    </message>
</context>
<context>
    <name>FsImageBuilder::ImageWriter</name>
    <message>
        <source>Too many files for the file system of the device</source>
        <translation>Слишком много файлов для файловой системы устройства</translation>
    </message>
    <message>
        <source>The fixed files of the device do not fit before its file area</source>
        <translation>Постоянные файлы устройства не помещаются перед его областью файлов</translation>
    </message>
</context>
<context>
    <name>FsWriter</name>
    <message>
        <source>Preparation</source>
        <translation>Подготовка</translation>
    </message>
</context>
<context>
    <name>FwChanger</name>
    <message>
        <source>Preparation</source>
        <translation>Подготовка</translation>
    </message>
</context>
<context>
    <name>FwWriter</name>
    <message>
        <source>Preparation</source>
        <translation>Подготовка</translation>
    </message>
</context>
<context>
    <name>GroupedView</name>
    <message>
        <source>Select all effects in group</source>
        <translation>Выбрать все эффекты группы</translation>
    </message>
    <message>
        <source>Unselect all effects in group</source>
        <translation>Снять все эффекты группы</translation>
    </message>
    <message>
        <source>Lock all effects in group</source>
        <translation>Заблокировать все эффекты группы</translation>
    </message>
    <message>
        <source>Unlock all effects in group</source>
        <translation>Разблокировать все эффекты группы</translation>
    </message>
</context>
<context>
    <name>KeptFilesDialog</name>
    <message>
        <source>Effects the library does not know</source>
        <translation>Эффекты, неизвестные библиотеке</translation>
    </message>
    <message>
        <source>The pedal holds %1 effect files that the library does not know, taking %2 pages; they stay on the pedal unless you delete them.</source>
        <translation>На педали есть файлы эффектов, неизвестные библиотеке (%1, страниц: %2); они останутся на педали, если вы их не удалите.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Оставить</translation>
    </message>
</context>
<context>
    <name>ListFileDialogs</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Stompvault, effects list (*.stv *.lst)</source>
        <translation>Stompvault, список эффектов (*.stv *.lst)</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Stompvault, effects list (*.stv)</source>
        <translation>Stompvault, список эффектов (*.stv)</translation>
    </message>
</context>
<context>
    <name>ListFiles</name>
    <message>
        <source>Error loading effects list file: %1</source>
        <translation>Ошибка загрузки файла списка эффектов: %1</translation>
    </message>
    <message>
        <source>Save changes to the file?</source>
        <translation>Сохранить изменения в файле?</translation>
    </message>
    <message>
        <source>Save changes to the file &quot;%1&quot;?</source>
        <translation>Сохранить изменения в файле «%1»?</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Сохранить файл</translation>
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
    <message>
        <source>No answer from device - Get File List</source>
        <translation>Нет ответа на запрос списка файлов</translation>
    </message>
    <message>
        <source>File %1 not found</source>
        <translation>Файл %1 не найден</translation>
    </message>
    <message>
        <source>No answer from device - Get FS usage</source>
        <translation>Нет ответа от устройства - использование ФС</translation>
    </message>
    <message>
        <source>Reading file</source>
        <translation>Чтение файла</translation>
    </message>
    <message>
        <source>Error reading file %1</source>
        <translation>Ошибка чтения файла %1</translation>
    </message>
    <message>
        <source>Checksum error</source>
        <translation>Ошибка контрольной суммы</translation>
    </message>
    <message>
        <source>Error writing file: the device did not answer when the file name was set</source>
        <translation>Ошибка записи файла: устройство не ответило при задании имени файла</translation>
    </message>
    <message>
        <source>Error writing file %1: bad file name or the file exists</source>
        <translation>Ошибка записи файла %1: неверное имя файла или файл уже существует</translation>
    </message>
    <message>
        <source>Write file</source>
        <translation>Запись файла</translation>
    </message>
    <message>
        <source>Error writing file %1</source>
        <translation>Ошибка записи файла %1</translation>
    </message>
    <message>
        <source>Writing error, bad packet</source>
        <translation>Ошибка записи, неверный пакет</translation>
    </message>
    <message>
        <source>Delete file, no answer from device</source>
        <translation>Удаление файла, нет ответа от устройства</translation>
    </message>
    <message>
        <source>Error deleting file %1</source>
        <translation>Ошибка удаления файла %1</translation>
    </message>
    <message>
        <source>No answer from device - close File 1</source>
        <translation>Нет ответа от устройства - закрытие файла 1</translation>
    </message>
    <message>
        <source>No answer from device - close File 2</source>
        <translation>Нет ответа от устройства - закрытие файла 2</translation>
    </message>
    <message>
        <source>Parsing FLST_SEQ.ZT2</source>
        <translation>Разбор FLST_SEQ.ZT2</translation>
    </message>
    <message>
        <source>Reading file information</source>
        <translation>Чтение сведений о файлах</translation>
    </message>
    <message>
        <source>Import installed effects completed</source>
        <translation>Импорт установленных эффектов завершён</translation>
    </message>
    <message>
        <source>Error requesting the current patch number</source>
        <translation>Ошибка запроса номера текущего патча</translation>
    </message>
    <message>
        <source>Start importing installed effects</source>
        <translation>Начало импорта установленных эффектов</translation>
    </message>
    <message>
        <source>Import installed effects</source>
        <translation>Импорт установленных эффектов</translation>
    </message>
    <message>
        <source>This image comes from the built-in demonstration data. It is synthetic and could leave a real pedal unusable, so it is only written to the simulated pedal. Nothing was sent to the device.</source>
        <translation>Этот образ взят из встроенных демонстрационных данных. Он синтетический и может вывести настоящую педаль из строя, поэтому записывается только в симулятор педали. В устройство ничего не отправлено.</translation>
    </message>
    <message>
        <source>Erase Flash: response time from the device has expired</source>
        <translation>Стирание флеш-памяти: время ожидания ответа от устройства истекло</translation>
    </message>
    <message>
        <source>Erase flash memory error</source>
        <translation>Ошибка стирания флеш-памяти</translation>
    </message>
    <message>
        <source>Data transmit: response time from the device has expired</source>
        <translation>Передача данных: время ожидания ответа от устройства истекло</translation>
    </message>
    <message>
        <source>Write error</source>
        <translation>Ошибка записи</translation>
    </message>
    <message>
        <source>Start data transmit - </source>
        <translation>Начало передачи данных - </translation>
    </message>
    <message>
        <source>Data transmit - </source>
        <translation>Передача данных - </translation>
    </message>
    <message>
        <source>Start data transmit</source>
        <translation>Начало передачи данных</translation>
    </message>
    <message>
        <source>Data transmit</source>
        <translation>Передача данных</translation>
    </message>
    <message>
        <source>Error open file %1</source>
        <translation>Ошибка открытия файла %1</translation>
    </message>
    <message>
        <source>Start writing FS</source>
        <translation>Начало записи ФС</translation>
    </message>
    <message>
        <source>FS file size too small</source>
        <translation>Размер файла ФС слишком мал</translation>
    </message>
    <message>
        <source>FS file size too large</source>
        <translation>Размер файла ФС слишком велик</translation>
    </message>
    <message>
        <source>Erasing flash memory for FS.bin</source>
        <translation>Стирание флеш-памяти для FS.bin</translation>
    </message>
    <message>
        <source>Writing FS bin completed</source>
        <translation>Запись образа ФС завершена</translation>
    </message>
    <message>
        <source>Start writing FW</source>
        <translation>Начало записи прошивки</translation>
    </message>
    <message>
        <source>Fw file size too small</source>
        <translation>Размер файла прошивки слишком мал</translation>
    </message>
    <message>
        <source>Fw file size too large</source>
        <translation>Размер файла прошивки слишком велик</translation>
    </message>
    <message>
        <source>Erasing flash memory for FW</source>
        <translation>Стирание флеш-памяти для прошивки</translation>
    </message>
    <message>
        <source>Writing FW bin completed</source>
        <translation>Запись прошивки завершена</translation>
    </message>
    <message>
        <source>Erasing flash memory for %1</source>
        <translation>Стирание флеш-памяти для %1</translation>
    </message>
    <message>
        <source>Start changing firmware</source>
        <translation>Начало смены прошивки</translation>
    </message>
    <message>
        <source>Error open file Main.bin from resource</source>
        <translation>Ошибка открытия файла Main.bin из ресурсов</translation>
    </message>
    <message>
        <source>Error open file Main_Info.bin from resource</source>
        <translation>Ошибка открытия файла Main_Info.bin из ресурсов</translation>
    </message>
    <message>
        <source>Error open file Preset.bin from resource</source>
        <translation>Ошибка открытия файла Preset.bin из ресурсов</translation>
    </message>
    <message>
        <source>Changing firmware completed</source>
        <translation>Смена прошивки завершена</translation>
    </message>
    <message>
        <source>The pedal&apos;s effect list could not be read completely, so nothing was deleted from the pedal; please import again.</source>
        <translation>Список эффектов педали не удалось прочитать полностью, поэтому с педали ничего не удалено; повторите импорт.</translation>
    </message>
    <message>
        <source>The pedal answered the patch request with a malformed reply</source>
        <translation>Педаль ответила на запрос патча искажённым сообщением</translation>
    </message>
    <message>
        <source>The pedal that answered is a %1, not the selected %2, so nothing was sent to it; select the pedal&apos;s model and try again.</source>
        <translation>Ответила педаль %1, а не выбранная %2, поэтому ей ничего не отправлено; выберите модель этой педали и повторите попытку.</translation>
    </message>
    <message>
        <source>%1 cannot be written at 0x%2: flash is erased in whole pages of 4096 bytes and the address does not start one. Nothing was erased.</source>
        <translation>%1 нельзя записать по адресу 0x%2: флеш-память стирается целыми страницами по 4096 байт, а этот адрес не начало страницы. Ничего не стёрто.</translation>
    </message>
    <message>
        <source>%1 (%2 bytes) does not fit the pedal&apos;s flash from address 0x%3. Nothing was erased.</source>
        <translation>%1 (%2 байт) не помещается во флеш-память педали начиная с адреса 0x%3. Ничего не стёрто.</translation>
    </message>
    <message>
        <source>%1 (%2 bytes) is larger than the %3 bytes of flash meant for it. Nothing was erased.</source>
        <translation>%1 (%2 байт) больше отведённых для него %3 байт флеш-памяти. Ничего не стёрто.</translation>
    </message>
    <message>
        <source>The catalogue names no file-system area for this pedal model, so no file-system image can be written to it. Nothing was erased.</source>
        <translation>Для этой модели педали в каталоге не указана область файловой системы, поэтому образ ФС в неё записать нельзя. Ничего не стёрто.</translation>
    </message>
    <message>
        <source>The device answered the file list request with a malformed reply</source>
        <translation>Устройство ответило на запрос списка файлов искажённым сообщением</translation>
    </message>
    <message>
        <source>The device listed more than %1 files, more than any pedal holds; the list was not used</source>
        <translation>Устройство перечислило более %1 файлов — больше, чем вмещает любая педаль; список не использован</translation>
    </message>
    <message>
        <source>The device answered the look-up of file %1 with a malformed reply</source>
        <translation>Устройство ответило на поиск файла %1 искажённым сообщением</translation>
    </message>
    <message>
        <source>The device answered the usage request with a malformed reply</source>
        <translation>Устройство ответило на запрос занятого места искажённым сообщением</translation>
    </message>
    <message>
        <source>File %1 on the device is empty</source>
        <translation>Файл %1 на устройстве пуст</translation>
    </message>
    <message>
        <source>File %1 was read incompletely: %2 of %3 bytes</source>
        <translation>Файл %1 прочитан не полностью: %2 из %3 байт</translation>
    </message>
    <message>
        <source>File %1 brought more data than the device announced</source>
        <translation>Файл %1 содержит больше данных, чем сообщило устройство</translation>
    </message>
    <message>
        <source>Error writing file %1: the device answered the open request with a malformed reply</source>
        <translation>Ошибка записи файла %1: устройство ответило на открытие файла искажённым сообщением</translation>
    </message>
    <message>
        <source>The pedal had no effect list, so nothing was deleted from the pedal; Write will make a new one.</source>
        <translation>На педали не было списка эффектов, поэтому с педали ничего не удалено; кнопка «Записать» создаст новый список.</translation>
    </message>
</context>
<context>
    <name>PedalEffectsCopier</name>
    <message>
        <source>Listing files: %1</source>
        <translation>Чтение списка файлов: %1</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>Подготовка</translation>
    </message>
    <message>
        <source>Listing files</source>
        <translation>Чтение списка файлов</translation>
    </message>
    <message>
        <source>The pedal&apos;s list of files could not be read (%1), so nothing was copied.</source>
        <translation>Не удалось прочитать список файлов педали (%1), поэтому ничего не скопировано.</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Чтение %1</translation>
    </message>
    <message>
        <source>The pedal&apos;s effect list could not be read (%1), so nothing was copied.</source>
        <translation>Не удалось прочитать список эффектов педали (%1), поэтому ничего не скопировано.</translation>
    </message>
    <message>
        <source>Copying stopped at %1: %2 Effects copied before it: %3, whole in %4; nothing else was saved.</source>
        <translation>Копирование остановлено на %1: %2 Эффектов, скопированных до него: %3, они целы в %4; больше ничего не сохранено.</translation>
    </message>
    <message>
        <source>it could not be read from the pedal (%1).</source>
        <translation>его не удалось прочитать с педали (%1).</translation>
    </message>
    <message>
        <source>the copy was interrupted.</source>
        <translation>копирование прервано.</translation>
    </message>
    <message>
        <source>Copying %1 (%2 of %3)</source>
        <translation>Копирование %1 (%2 из %3)</translation>
    </message>
    <message>
        <source>Copying completed</source>
        <translation>Копирование завершено</translation>
    </message>
</context>
<context>
    <name>PedalFileName</name>
    <message>
        <source>A file on the pedal needs a name.</source>
        <translation>Файлу на педали нужно имя.</translation>
    </message>
    <message>
        <source>The file name %1 is longer than the pedal&apos;s 12 characters.</source>
        <translation>Имя файла %1 длиннее 12 символов, допустимых педалью.</translation>
    </message>
    <message>
        <source>The file name %1 holds a character the pedal cannot store (only letters, digits and simple signs without spaces).</source>
        <translation>Имя файла %1 содержит символ, который педаль не может сохранить (допустимы только латинские буквы, цифры и простые знаки без пробелов).</translation>
    </message>
    <message>
        <source>The file name %1 does not have the pedal&apos;s form NAME.EXT (at most 8 characters, a dot and at most 3).</source>
        <translation>Имя файла %1 не имеет вида ИМЯ.РАС, принятого педалью (не более 8 символов, точка и не более 3).</translation>
    </message>
</context>
<context>
    <name>PedalFilesButtons</name>
    <message>
        <source>Back up pedal…</source>
        <translation>Сохранить резервную копию педали…</translation>
    </message>
    <message>
        <source>Back up pedal into folder</source>
        <translation>Папка для резервной копии педали</translation>
    </message>
    <message>
        <source>Restore backup…</source>
        <translation>Восстановить из резервной копии…</translation>
    </message>
    <message>
        <source>Restore backup from folder</source>
        <translation>Папка с резервной копией</translation>
    </message>
    <message>
        <source>Reading the pedal</source>
        <translation>Чтение педали</translation>
    </message>
    <message>
        <source>No pedal is connected: connect a pedal that holds effect files (ZD2) to back it up, restore it or copy its effects to your library</source>
        <translation>Педаль не подключена: подключите педаль с файлами эффектов (ZD2), чтобы сохранить её резервную копию, восстановить её или скопировать её эффекты в вашу библиотеку</translation>
    </message>
    <message>
        <source>This pedal model keeps no effect files, so it cannot be backed up, restored or copied to your library</source>
        <translation>Эта модель педали не хранит файлы эффектов, поэтому её нельзя сохранить в резервную копию, восстановить или скопировать в вашу библиотеку</translation>
    </message>
    <message>
        <source>The pedal is in firmware-update mode: start it normally to back it up, restore it or copy its effects</source>
        <translation>Педаль в режиме обновления прошивки: запустите её в обычном режиме, чтобы сохранить резервную копию, восстановить её или скопировать её эффекты</translation>
    </message>
    <message>
        <source>Back up the pedal, restore a backup, or copy the pedal&apos;s effects to my library</source>
        <translation>Резервная копия педали (сохранить или восстановить) или копирование эффектов педали в мою библиотеку</translation>
    </message>
    <message>
        <source>Copy the pedal&apos;s effects to my library</source>
        <translation>Скопировать эффекты педали в мою библиотеку</translation>
    </message>
</context>
<context>
    <name>PedalFilesFolder</name>
    <message>
        <source>The copy of %1 to be saved does not match its description; nothing was saved.</source>
        <translation>Сохраняемая копия %1 не соответствует своему описанию; ничего не сохранено.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>Не удалось создать папку %1.</translation>
    </message>
    <message>
        <source>Could not replace the manifest in %1.</source>
        <translation>Не удалось заменить манифест в %1.</translation>
    </message>
    <message>
        <source>%1 holds no manifest.json, so it is not a complete backup; nothing was sent to the pedal.</source>
        <translation>В %1 нет файла manifest.json, значит, это не полная резервная копия; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>The manifest in %1 cannot be read; nothing was sent to the pedal.</source>
        <translation>Манифест в %1 не удаётся прочитать; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>%1 Nothing was sent to the pedal.</source>
        <translation>%1 На педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>The file %1 named in the manifest is missing from %2; nothing was sent to the pedal.</source>
        <translation>Файла %1, указанного в манифесте, нет в %2; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>The file %1 in %2 does not have the size the manifest gives; nothing was sent to the pedal.</source>
        <translation>Размер файла %1 в %2 не совпадает с указанным в манифесте; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>The file %1 in %2 cannot be read; nothing was sent to the pedal.</source>
        <translation>Файл %1 в %2 не удаётся прочитать; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>The file %1 in %2 does not match its checksum in the manifest; nothing was sent to the pedal.</source>
        <translation>Файл %1 в %2 не совпадает со своей контрольной суммой в манифесте; на педаль ничего не отправлено.</translation>
    </message>
</context>
<context>
    <name>PedalFilesManifest</name>
    <message>
        <source>The manifest is not readable JSON.</source>
        <translation>Манифест не является читаемым JSON.</translation>
    </message>
    <message>
        <source>The manifest was written in a format this version does not know.</source>
        <translation>Манифест записан в формате, который эта версия не знает.</translation>
    </message>
    <message>
        <source>The manifest names neither a backup nor an undo folder.</source>
        <translation>Манифест не описывает ни резервную копию, ни папку отмены.</translation>
    </message>
    <message>
        <source>The manifest names no pedal model.</source>
        <translation>В манифесте не указана модель педали.</translation>
    </message>
    <message>
        <source>The manifest lists no files.</source>
        <translation>В манифесте нет списка файлов.</translation>
    </message>
    <message>
        <source>The manifest lists more files than any pedal holds.</source>
        <translation>В манифесте больше файлов, чем помещается в любую педаль.</translation>
    </message>
    <message>
        <source>The manifest names a file a pedal cannot hold: %1</source>
        <translation>В манифесте указан файл, который педаль не может хранить: %1</translation>
    </message>
    <message>
        <source>The manifest names the file %1 twice.</source>
        <translation>В манифесте файл %1 указан дважды.</translation>
    </message>
    <message>
        <source>The manifest gives no valid size for the file %1.</source>
        <translation>В манифесте нет верного размера файла %1.</translation>
    </message>
    <message>
        <source>The manifest gives no valid checksum for the file %1.</source>
        <translation>В манифесте нет верной контрольной суммы файла %1.</translation>
    </message>
    <message>
        <source>The manifest gives no valid change for the file %1.</source>
        <translation>В манифесте нет верного изменения для файла %1.</translation>
    </message>
</context>
<context>
    <name>PedalFilesReader</name>
    <message>
        <source>Reading %1 (%2 of %3)</source>
        <translation>Чтение %1 (%2 из %3)</translation>
    </message>
    <message>
        <source>Listing files: %1</source>
        <translation>Чтение списка файлов: %1</translation>
    </message>
    <message>
        <source>Preparation</source>
        <translation>Подготовка</translation>
    </message>
    <message>
        <source>The pedal&apos;s list of files could not be read whole; nothing was saved. Try again.</source>
        <translation>Список файлов педали не удалось прочитать целиком; ничего не сохранено. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Reading %1 from the pedal failed (%2).</source>
        <translation>Не удалось прочитать %1 с педали (%2).</translation>
    </message>
    <message>
        <source>Reading completed</source>
        <translation>Чтение завершено</translation>
    </message>
</context>
<context>
    <name>PedalFilesSync</name>
    <message>
        <source>The files to put on the pedal hold no effect list %1, so nothing was changed.</source>
        <translation>Среди файлов для педали нет списка эффектов %1, поэтому ничего не изменено.</translation>
    </message>
    <message>
        <source>The pedal&apos;s effect list could not be read first, so nothing was changed; connect the pedal and try again.</source>
        <translation>Список эффектов педали не удалось сначала прочитать, поэтому ничего не изменено; подключите педаль и попробуйте ещё раз.</translation>
    </message>
</context>
<context>
    <name>PedalOperationRun</name>
    <message>
        <source>Device not connected</source>
        <translation>Устройство не подключено</translation>
    </message>
</context>
<context>
    <name>PreparedRestore</name>
    <message>
        <source>The pedal already holds exactly the files of this backup; nothing needs to change.</source>
        <translation>На педали уже ровно те файлы, что в этой резервной копии; ничего менять не нужно.</translation>
    </message>
    <message>
        <source>Restoring will delete %1, write %2 and replace %3 of the pedal&apos;s files</source>
        <translation>Восстановление удалит файлов педали: %1, запишет новых: %2 и заменит: %3</translation>
    </message>
    <message>
        <source>, and put back the backup&apos;s effect list</source>
        <translation>, а также вернёт список эффектов из резервной копии</translation>
    </message>
    <message>
        <source>Already as in the backup: %1.</source>
        <translation>Уже такие же, как в резервной копии: %1.</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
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
    <name>ReadAllPatchesProgressWindow</name>
    <message>
        <source>Read patches progress</source>
        <translation>Чтение патчей</translation>
    </message>
</context>
<context>
    <name>ReadProgressWindow</name>
    <message>
        <source>Import progress</source>
        <translation>Импорт</translation>
    </message>
</context>
<context>
    <name>RestoreQuestion</name>
    <message>
        <source>Restore backup</source>
        <translation>Восстановление из резервной копии</translation>
    </message>
    <message>
        <source>Do not switch the pedal off or unplug it until the restore has ended.</source>
        <translation>Не выключайте и не отсоединяйте педаль, пока восстановление не закончится.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SettingsFrame</name>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Interface:</source>
        <translation>Интерфейс:</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>Тема:</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Светлая</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>Effect icons contrast:</source>
        <translation>Контраст иконок эффектов:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Низкая</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Средняя</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокая</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Язык:</translation>
    </message>
    <message>
        <source>Misc:</source>
        <translation>Разное:</translation>
    </message>
    <message>
        <source>Write size-reduced effects:</source>
        <translation>Записывать эффекты уменьшенного размера:</translation>
    </message>
    <message>
        <source>Check for newer versions of effects:</source>
        <translation>Проверять наличие новых версий эффектов:</translation>
    </message>
    <message>
        <source>Check for smaller effect files:</source>
        <translation>Проверять наличие файлов эффектов меньшего размера:</translation>
    </message>
    <message>
        <source>Check for program update on startup:</source>
        <translation>Проверять обновление программы при запуске:</translation>
    </message>
    <message>
        <source>Write debug log:</source>
        <translation>Вести журнал отладки:</translation>
    </message>
    <message>
        <source>The debug log is written from the next start of the program</source>
        <translation>Журнал отладки будет вестись со следующего запуска программы</translation>
    </message>
    <message>
        <source>Write drum samples:</source>
        <translation>Записывать сэмплы ударных:</translation>
    </message>
    <message>
        <source>Load last effect list on startup:</source>
        <translation>Загружать последний список эффектов при запуске:</translation>
    </message>
    <message>
        <source>Effect list changes:</source>
        <translation>Изменения списка эффектов:</translation>
    </message>
    <message>
        <source>Autosave</source>
        <translation>Сохранять автоматически</translation>
    </message>
    <message>
        <source>Ask to save</source>
        <translation>Спрашивать</translation>
    </message>
    <message>
        <source>Don&apos;t save</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <source>Read effects from folder:</source>
        <translation>Чтение эффектов из папки:</translation>
    </message>
    <message>
        <source>Read ZDL effects:</source>
        <translation>Читать эффекты ZDL:</translation>
    </message>
    <message>
        <source>Effects are read from the folder from the next start of the program</source>
        <translation>Эффекты будут читаться из папки со следующего запуска программы</translation>
    </message>
    <message>
        <source>ZDL effects folder:</source>
        <translation>Папка эффектов ZDL:</translation>
    </message>
    <message>
        <source>Prefer the folder&apos;s effects when importing from the pedal:</source>
        <translation>Предпочитать эффекты из папки при импорте из педали:</translation>
    </message>
    <message>
        <source>The changes will take effect after restarting the program</source>
        <translation>Изменения вступят в силу после перезапуска программы</translation>
    </message>
    <message>
        <source>Read ZD2 effects:</source>
        <translation>Читать эффекты ZD2:</translation>
    </message>
    <message>
        <source>ZD2 effects folder:</source>
        <translation>Папка эффектов ZD2:</translation>
    </message>
    <message>
        <source>Replace type number:</source>
        <translation>Заменять номер типа:</translation>
    </message>
    <message>
        <source>Replace 0xC index:</source>
        <translation>Заменять индекс 0xC:</translation>
    </message>
    <message>
        <source>Transfer speed:</source>
        <translation>Скорость передачи:</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Быстрая</translation>
    </message>
    <message>
        <source>Compatible</source>
        <translation>Совместимая</translation>
    </message>
    <message>
        <source>Compatible waits a fixed time before each look for the pedal&apos;s reply, as earlier versions did: for a MIDI interface that loses replies at full speed.</source>
        <translation>Совместимая ждёт одно и то же время перед каждой проверкой ответа педали, как прежние версии: для MIDI-интерфейса, который теряет ответы на полной скорости.</translation>
    </message>
    <message>
        <source>Undo folders kept per model:</source>
        <translation>Хранить папок отмены на модель:</translation>
    </message>
    <message>
        <source>Each write keeps the effects it deletes or replaces, so that Undo last write can put them back; older writes beyond this number are forgotten.</source>
        <translation>Каждая запись сохраняет удаляемые или заменяемые эффекты, чтобы «Отменить последнюю запись» могла их вернуть; более старые записи сверх этого числа забываются.</translation>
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
    <name>ThreadManager</name>
    <message>
        <source>Timeout expired</source>
        <translation>Время ожидания истекло</translation>
    </message>
    <message>
        <source>No file was chosen, so nothing was deleted.</source>
        <translation>Не выбрано ни одного файла, поэтому ничего не удалено.</translation>
    </message>
    <message>
        <source>%1 is not among the files the import left on the pedal, so nothing was deleted.</source>
        <translation>%1 нет среди файлов, оставленных импортом на педали, поэтому ничего не удалено.</translation>
    </message>
    <message>
        <source>The pedal is still busy with an earlier task, so nothing was sent to it; wait a moment and try again.</source>
        <translation>Педаль ещё занята предыдущей задачей, поэтому ей ничего не отправлено; подождите немного и повторите попытку.</translation>
    </message>
    <message>
        <source>The pedal&apos;s files were not read whole; try again.</source>
        <translation>Файлы педали прочитаны не полностью; попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Backup and restore work with pedals that hold effect files (ZD2), so nothing was done with this pedal.</source>
        <translation>Резервное копирование и восстановление работают с педалями, хранящими файлы эффектов (ZD2), поэтому с этой педалью ничего не сделано.</translation>
    </message>
    <message>
        <source>The pedal is in firmware-update mode; start it normally and try again.</source>
        <translation>Педаль в режиме обновления прошивки; запустите её в обычном режиме и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>%1 The backup was not saved; check the pedal&apos;s cable and try again.</source>
        <translation>%1 Резервная копия не сохранена; проверьте кабель педали и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>%1 The backup was not saved; choose a folder with room to write and try again.</source>
        <translation>%1 Резервная копия не сохранена; выберите папку, в которую можно записать, и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Every file of the pedal was saved in %1 (%2 in all).</source>
        <translation>Все файлы педали сохранены в %1 (всего: %2).</translation>
    </message>
    <message>
        <source>The folder you chose was not empty, so the backup went into a new folder in it.</source>
        <translation>Выбранная папка была не пуста, поэтому резервная копия записана в новую папку внутри неё.</translation>
    </message>
    <message>
        <source>%1 holds the files of one write kept for undoing it, not a backup of a whole pedal; nothing was sent to the pedal.</source>
        <translation>В %1 хранятся файлы одной записи для её отмены, а не резервная копия всей педали; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>This backup was made from a %1, not from the connected %2; nothing was sent to the pedal.</source>
        <translation>Эта резервная копия сделана с педали %1, а не с подключённой %2; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>%1 Nothing was changed on the pedal; check its cable and try again.</source>
        <translation>%1 На педали ничего не изменено; проверьте её кабель и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>This backup was made from the simulated pedal, and its files are never written to a real pedal; nothing was changed on the pedal.</source>
        <translation>Эта резервная копия сделана с имитации педали, а её файлы никогда не записываются в настоящую педаль; на педали ничего не изменено.</translation>
    </message>
    <message>
        <source>No backup was checked against the pedal yet, so nothing was changed; choose the backup again.</source>
        <translation>Резервная копия ещё не сверена с педалью, поэтому ничего не изменено; выберите резервную копию ещё раз.</translation>
    </message>
    <message>
        <source>Another pedal was connected since the backup was checked, so nothing was changed; choose the backup again.</source>
        <translation>После сверки резервной копии подключена другая педаль, поэтому ничего не изменено; выберите резервную копию ещё раз.</translation>
    </message>
    <message>
        <source>The pedal is left in working order, with an effect list that names only files it holds; restore the backup again to finish.</source>
        <translation>Педаль осталась в рабочем состоянии, её список эффектов называет только имеющиеся на ней файлы; восстановите резервную копию ещё раз, чтобы закончить.</translation>
    </message>
    <message>
        <source>Check the pedal&apos;s cable, then restore the backup again: it puts back whatever this attempt left unfinished.</source>
        <translation>Проверьте кабель педали и восстановите резервную копию ещё раз: это вернёт всё, что эта попытка не закончила.</translation>
    </message>
    <message>
        <source>The pedal now holds exactly the files of the backup: %1 deleted, %2 written and %3 replaced.</source>
        <translation>Теперь на педали ровно файлы резервной копии: удалено %1, записано %2, заменено %3.</translation>
    </message>
    <message>
        <source>Only pedals that use ZD2 effects can have their effects copied to the library; this pedal&apos;s effects cannot be read back.</source>
        <translation>Скопировать эффекты в библиотеку можно только с педалей, использующих эффекты ZD2; эффекты этой педали прочитать обратно нельзя.</translation>
    </message>
    <message>
        <source>The pedal is in firmware-update mode, where its files cannot be read: restart it normally and try again.</source>
        <translation>Педаль в режиме обновления прошивки, в котором её файлы нельзя прочитать: перезапустите её в обычном режиме и попробуйте снова.</translation>
    </message>
    <message>
        <source>Turn on &quot;Read ZD2 effects&quot; in Settings and choose its folder first: the pedal&apos;s effects are copied there, and the library reads them from there at start.</source>
        <translation>Сначала включите «Читать эффекты ZD2» в настройках и выберите папку: эффекты педали копируются туда, и библиотека читает их оттуда при запуске.</translation>
    </message>
    <message>
        <source>The folder %1 chosen under &quot;Read ZD2 effects&quot; in Settings is not there; choose it again.</source>
        <translation>Папки %1, выбранной для «Читать эффекты ZD2» в настройках, нет; выберите её снова.</translation>
    </message>
    <message>
        <source>Effects copied to %1: %2.</source>
        <translation>Эффектов скопировано в %1: %2.</translation>
    </message>
    <message>
        <source>%1 of them were saved in %2, because files of the same names with other contents are in the folder; nothing was replaced.</source>
        <translation>Из них %1 сохранены в %2, так как в папке уже есть файлы с теми же именами и другим содержимым; ничего не заменено.</translation>
    </message>
    <message>
        <source>Effects that were already there: %1.</source>
        <translation>Эффектов, которые там уже были: %1.</translation>
    </message>
    <message>
        <source>Left out, as their names are not valid pedal file names: %1.</source>
        <translation>Пропущены, так как их имена не являются допустимыми именами файлов педали: %1.</translation>
    </message>
    <message>
        <source>Left out, as they are not effect files the library can read: %1.</source>
        <translation>Пропущены, так как это не файлы эффектов, которые может прочитать библиотека: %1.</translation>
    </message>
    <message>
        <source>Undo is kept only for writes to second-generation pedals running normally; there is nothing to undo for this pedal.</source>
        <translation>Отмена сохраняется только для записей на педали второго поколения в обычном режиме; для этой педали отменять нечего.</translation>
    </message>
    <message>
        <source>No write to the %1 has been kept for undo, so there is nothing to undo.</source>
        <translation>Ни одна запись на %1 не сохранена для отмены, поэтому отменять нечего.</translation>
    </message>
    <message>
        <source>%1 is not an undo folder; nothing was sent to the pedal.</source>
        <translation>%1 не является папкой отмены; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>The last undo folder was made for the %1, not the %2; nothing was sent to the pedal.</source>
        <translation>Последняя папка отмены сделана для %1, а не для %2; на педаль ничего не отправлено.</translation>
    </message>
    <message>
        <source>The copied effects appear in the library after the next start of the program.</source>
        <translation>Скопированные эффекты появятся в библиотеке при следующем запуске программы.</translation>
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
    <name>UndoLastWriteButton</name>
    <message>
        <source>No pedal is connected: connect the pedal to undo the last write to it</source>
        <translation>Педаль не подключена: подключите педаль, чтобы отменить последнюю запись на неё</translation>
    </message>
    <message>
        <source>No write to this pedal model has been kept to undo (writes are kept for second-generation pedals running normally)</source>
        <translation>Для этой модели педали нет сохранённой записи для отмены (записи сохраняются для педалей второго поколения в обычном режиме)</translation>
    </message>
    <message>
        <source>Undo last write: put the pedal&apos;s effects back as they were before the last write</source>
        <translation>Отменить последнюю запись: вернуть эффекты педали в состояние до последней записи</translation>
    </message>
    <message>
        <source>Undo the last write to the %1, made %2? The pedal gets back what it held before:</source>
        <translation>Отменить последнюю запись на %1, сделанную %2? Педаль получит обратно то, что было на ней раньше:</translation>
    </message>
    <message>
        <source>Deleted effects put back: %1</source>
        <translation>Возвращено удалённых эффектов: %1</translation>
    </message>
    <message>
        <source>Replaced effects given their earlier file: %1</source>
        <translation>Заменённых эффектов с прежним файлом: %1</translation>
    </message>
    <message>
        <source>Added effects removed: %1</source>
        <translation>Удалено добавленных эффектов: %1</translation>
    </message>
    <message>
        <source>The effect list as it was.</source>
        <translation>Список эффектов, каким он был.</translation>
    </message>
    <message>
        <source>The undo can itself be undone.</source>
        <translation>Саму отмену тоже можно отменить.</translation>
    </message>
    <message>
        <source>Undo last write</source>
        <translation>Отменить последнюю запись</translation>
    </message>
    <message>
        <source>The pedal is back as it was before the last write. Undo last write again to write it once more.</source>
        <translation>Педаль возвращена в состояние до последней записи. Чтобы записать её снова, ещё раз нажмите «Отменить последнюю запись».</translation>
    </message>
</context>
<context>
    <name>UndoStore</name>
    <message>
        <source>Could not remove the old undo folder %1.</source>
        <translation>Не удалось удалить старую папку отмены %1.</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>New version %1 available</source>
        <translation>Доступна новая версия %1</translation>
    </message>
</context>
<context>
    <name>UpdateMessageDialog</name>
    <message>
        <source>Question</source>
        <translation>Вопрос</translation>
    </message>
    <message>
        <source>More details on the website</source>
        <translation>Подробнее на сайте</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>UpdateProgramWindow</name>
    <message>
        <source>Program update</source>
        <translation>Обновление программы</translation>
    </message>
    <message>
        <source>Download: %1%</source>
        <translation>Загрузка: %1%</translation>
    </message>
    <message>
        <source>Update error</source>
        <translation>Ошибка обновления</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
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
        <source>The update address is empty</source>
        <translation>Адрес обновления пуст</translation>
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
    <message>
        <source>The update address &quot;%1&quot; is not a complete web address; the update check was not made.</source>
        <translation>Адрес обновления «%1» не является полным веб-адресом; проверка обновлений не выполнена.</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; does not use https, so the update server&apos;s password is not sent there.</source>
        <translation>Адрес обновления «%1» не использует https, поэтому пароль сервера обновлений туда не отправляется.</translation>
    </message>
    <message>
        <source>The address &quot;%1&quot; leads away from the update server %2, so the update server&apos;s password is not sent there.</source>
        <translation>Адрес «%1» ведёт не на сервер обновлений %2, поэтому пароль сервера обновлений туда не отправляется.</translation>
    </message>
    <message>
        <source>The update server&apos;s version description is larger than %1 bytes and was not read.</source>
        <translation>Описание версии на сервере обновлений больше %1 байт и не было прочитано.</translation>
    </message>
    <message>
        <source>The installer is announced with %1 bytes, more than an installer may have (%2 bytes). The download was stopped.</source>
        <translation>Объявленный размер установщика — %1 байт, больше допустимого (%2 байт). Загрузка остановлена.</translation>
    </message>
    <message>
        <source>The installer is larger than announced or than an installer may have (%1 bytes). The download was stopped.</source>
        <translation>Установщик больше объявленного или допустимого размера (%1 байт). Загрузка остановлена.</translation>
    </message>
</context>
<context>
    <name>ViewControls</name>
    <message>
        <source>Icons group (%1)</source>
        <translation>Группы иконок (%1)</translation>
    </message>
    <message>
        <source>Icons (%1)</source>
        <translation>Иконки (%1)</translation>
    </message>
    <message>
        <source>Table (%1)</source>
        <translation>Таблица (%1)</translation>
    </message>
    <message>
        <source>Scale (%1, %2, Ctrl + mouse wheel)</source>
        <translation>Масштаб (%1, %2, Ctrl + колесо мыши)</translation>
    </message>
</context>
<context>
    <name>WriteChecks</name>
    <message>
        <source>Device not connected</source>
        <translation>Устройство не подключено</translation>
    </message>
    <message>
        <source>No effect selected</source>
        <translation>Не выбрано ни одного эффекта</translation>
    </message>
    <message>
        <source>The effects on the pedal already match the selection, so there is nothing to write.</source>
        <translation>Эффекты в педали уже совпадают с выбранными, записывать нечего.</translation>
    </message>
    <message>
        <source>Memory size exceeded: the selected effects need %1 pages, but only %2 pages are free for effects.</source>
        <translation>Превышен объём памяти: выбранным эффектам нужно страниц: %1, а свободно для эффектов только %2.</translation>
    </message>
    <message>
        <source>File limit exceeded: the selection needs %1 files on the pedal, but it holds at most %2.</source>
        <translation>Превышено число файлов: для выбранного нужно файлов в педали: %1, а она вмещает не более %2.</translation>
    </message>
</context>
<context>
    <name>WriteDoubleProgressWindow</name>
    <message>
        <source>Write progress</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>WriteProgressWindow</name>
    <message>
        <source>Write progress</source>
        <translation>Запись</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Fatal error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <source>Save the effect list before exiting?</source>
        <translation>Сохранить список эффектов перед выходом?</translation>
    </message>
    <message>
        <source>Save the effect list before updating the program?</source>
        <translation>Сохранить список эффектов перед обновлением программы?</translation>
    </message>
</context>
</TS>
