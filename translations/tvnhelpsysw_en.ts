<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>THelpSocket</name>
    <message>
        <source>Не удалось создать папку %1: %2</source>
        <translation>The folder %1 could not be created: %2</translation>
    </message>
    <message>
        <source>Папка %1 принадлежит другому пользователю или открыта для других; справка не может ею пользоваться.</source>
        <translation>The folder %1 belongs to another user or is open to others; help cannot use it.</translation>
    </message>
    <message>
        <source>Путь %1 слишком длинный для канала связи со справкой.</source>
        <translation>The path %1 is too long for the channel to the help viewer.</translation>
    </message>
</context>
<context>
    <name>THelpSystem</name>
    <message>
        <source>Программа справки %1 не ответила за %2 с.</source>
        <translation>The help viewer %1 did not answer within %2 s.</translation>
    </message>
    <message>
        <source>В файле %1 не указан идентификатор справки: его первая строка пуста.</source>
        <translation>The file %1 names no help identifier: its first line is empty.</translation>
    </message>
    <message>
        <source>Идентификатор справки в файле %1 слишком длинный: %2 символов, допускается не более %3.</source>
        <translation>The help identifier in the file %1 is too long: %2 characters, at most %3 are allowed.</translation>
    </message>
    <message>
        <source>Программа справки %1 не найдена.</source>
        <translation>The help viewer %1 was not found.</translation>
    </message>
    <message>
        <source>Не удалось запустить программу справки %1.</source>
        <translation>The help viewer %1 could not be started.</translation>
    </message>
</context>
</TS>
