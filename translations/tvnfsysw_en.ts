<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>fsMain</name>
    <message>
        <source>%1 — не обычный файл: каналы и устройства не копируются и не заменяются.</source>
        <translation>%1 is not a regular file: pipes and devices are neither copied nor replaced.</translation>
    </message>
    <message>
        <source>Нет доступа к диску %1.</source>
        <translation>The disk %1 cannot be accessed.</translation>
    </message>
    <message>
        <source>Недостаточно свободного места на диске %1.</source>
        <translation>There is not enough free space on the disk %1.</translation>
    </message>
    <message>
        <source>Центр обновлений не установлен.</source>
        <translation>The update centre is not installed.</translation>
    </message>
    <message>
        <source>
Скачайте его с сайта %1
и установите.</source>
        <translation>
Download it from %1
and install it.</translation>
    </message>
    <message>
        <source>
Программы uctvnx нет и в папке программы.</source>
        <translation>
The program uctvnx is not in the program folder either.</translation>
    </message>
    <message>
        <source>
Чтобы подключить его из папки программы, выполните команду:
</source>
        <translation>
To set it up from the program folder, run the command:
</translation>
    </message>
    <message>
        <source>
Чтобы подключить его, выполните в папке программы команду:
./uctvnx --register</source>
        <translation>
To set it up, run this command in the program folder:
./uctvnx --register</translation>
    </message>
</context>
</TS>
