<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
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
</TS>
