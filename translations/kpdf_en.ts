<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>TPdfXref</name>
    <message>
        <source>Файл PDF повреждён или составлен не так, как ожидалось: %1.</source>
        <translation>The PDF file is damaged or not built as expected: %1.</translation>
    </message>
    <message>
        <source>таблица ссылок на объекты не найдена там, где указано (смещение %1)</source>
        <translation>the cross-reference table is not where it is said to be (offset %1)</translation>
    </message>
    <message>
        <source>таблица ссылок на объекты обрывается или испорчена</source>
        <translation>the cross-reference table is cut off or corrupt</translation>
    </message>
    <message>
        <source>таблица ссылок на объекты обрывается</source>
        <translation>the cross-reference table is cut off</translation>
    </message>
    <message>
        <source>запись %1 таблицы ссылок на объекты испорчена</source>
        <translation>entry %1 of the cross-reference table is corrupt</translation>
    </message>
    <message>
        <source>словарь trailer обрывается или испорчен</source>
        <translation>the trailer dictionary is cut off or corrupt</translation>
    </message>
    <message>
        <source>в конце файла нет ссылки startxref</source>
        <translation>there is no startxref at the end of the file</translation>
    </message>
    <message>
        <source>ссылка startxref указывает за пределы файла</source>
        <translation>startxref points outside the file</translation>
    </message>
    <message>
        <source>Файл PDF сжат потоками ссылок на объекты, которые здесь не читаются.</source>
        <translation>The PDF file is compressed with cross-reference streams, which are not read here.</translation>
    </message>
    <message>
        <source>ссылки /Prev на прежние таблицы замкнуты в кольцо</source>
        <translation>the /Prev links to earlier tables form a loop</translation>
    </message>
    <message>
        <source>ссылка /Prev указывает за пределы файла</source>
        <translation>/Prev points outside the file</translation>
    </message>
    <message>
        <source>в словаре trailer нет /Size или /Root</source>
        <translation>the trailer dictionary has no /Size or /Root</translation>
    </message>
    <message>
        <source>номер объекта %1 больше, чем сказано в /Size</source>
        <translation>object number %1 is larger than /Size allows</translation>
    </message>
    <message>
        <source>объект %1 указан за концом файла</source>
        <translation>object %1 is placed past the end of the file</translation>
    </message>
    <message>
        <source>объект %1 не найден там, где указано в таблице</source>
        <translation>object %1 is not where the table says</translation>
    </message>
    <message>
        <source>словарь объекта %1 обрывается или испорчен</source>
        <translation>the dictionary of object %1 is cut off or corrupt</translation>
    </message>
</context>
</TS>
