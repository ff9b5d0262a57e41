<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>MessageBox</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ProgramVersion</name>
    <message>
        <source>Версия: %1.%2.%3 %4</source>
        <translation>Version: %1.%2.%3 %4</translation>
    </message>
    <message>
        <source>(бета)</source>
        <translation>(beta)</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>Отказано в доступе.
Диск или файл имеют защиту от записи.</source>
        <translation>Access denied.
The disk or the file is write-protected.</translation>
    </message>
    <message>
        <source>на диске нет свободного места</source>
        <translation>there is no free space on the disk</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>нет прав доступа</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>файл или папка не найдены</source>
        <translation>the file or folder was not found</translation>
    </message>
    <message>
        <source>часть пути не является папкой</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>файл уже существует</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>файл занят</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>файл занят запущенной программой</source>
        <translation>the file is in use by a running program</translation>
    </message>
    <message>
        <source>символические ссылки в пути замкнуты в кольцо или их слишком много</source>
        <translation>the symbolic links in the path form a loop or are too many</translation>
    </message>
    <message>
        <source>папка не пуста</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>устройство недоступно</source>
        <translation>the device is not available</translation>
    </message>
    <message>
        <source>диск или файл имеют защиту от записи</source>
        <translation>the disk or the file is write-protected</translation>
    </message>
    <message>
        <source>файл записан не полностью (вероятно, на диске нет места)</source>
        <translation>the file was not written completely (probably the disk is full)</translation>
    </message>
    <message>
        <source>это не обычный файл: в каналы и устройства программа не пишет</source>
        <translation>it is not a regular file: the program does not write to pipes and devices</translation>
    </message>
    <message>
        <source>системная ошибка %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
</context>
<context>
    <name>TFileDialog</name>
    <message>
        <source>Папка &quot;%1&quot; не существует.
Выберите существующую папку.</source>
        <translation>The folder &quot;%1&quot; does not exist.
Choose an existing folder.</translation>
    </message>
</context>
<context>
    <name>TPickerForm</name>
    <message>
        <source>Прозрачный</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Установить прозрачный цвет</source>
        <translation>Set a transparent colour</translation>
    </message>
    <message>
        <source>Другой...</source>
        <translation>Other...</translation>
    </message>
    <message>
        <source>Выбрать другой цвет</source>
        <translation>Choose another colour</translation>
    </message>
</context>
<context>
    <name>tvnAPI</name>
    <message>
        <source>Не удалось загрузить библиотеку %1</source>
        <translation>Cannot load the library %1</translation>
    </message>
    <message>
        <source>Неверная версия библиотеки &quot;Tervani API&quot; (DLL: %1)
Возможно на вашем компьютере установлена старая версия
библиотеки &quot;Tervani API&quot;. Обновите её.</source>
        <translation>Wrong version of the &quot;Tervani API&quot; library (DLL: %1)
An old version of the &quot;Tervani API&quot; library
may be installed on your computer. Please update it.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл «%1»: %2.</source>
        <translation>Cannot open the file “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось создать файл «%1»: %2.</source>
        <translation>Cannot create the file “%1”: %2.</translation>
    </message>
    <message>
        <source>Ошибка файловой системы: %1.</source>
        <translation>File system error: %1.</translation>
    </message>
    <message>
        <source>Файл повреждён: его сжатые данные не удаётся распаковать.</source>
        <translation>The file is damaged: its compressed data cannot be unpacked.</translation>
    </message>
    <message>
        <source>Не удалось упаковать проект: ошибка записи данных.</source>
        <translation>Cannot pack the project: a data write error.</translation>
    </message>
    <message>
        <source>Файл защищён паролем и не может быть открыт.</source>
        <translation>The file is password-protected and cannot be opened.</translation>
    </message>
    <message>
        <source>Ошибка конфигурации.</source>
        <translation>Configuration error.</translation>
    </message>
    <message>
        <source>Справочная система не установлена.</source>
        <translation>The help system is not installed.</translation>
    </message>
</context>
<context>
    <name>tvneacd</name>
    <message>
        <source>Файл повреждён или имеет неизвестный формат: распакованное содержимое больше наибольшего возможного файла карточки.</source>
        <translation>The file is damaged or has an unknown format: the unpacked content is larger than the largest possible card file.</translation>
    </message>
    <message>
        <source>Не обычный файл: каналы и устройства не читаются и не записываются</source>
        <translation>not a regular file: pipes and devices are neither read nor written</translation>
    </message>
</context>
</TS>
