<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>TAdifReader</name>
    <message>
        <source>длина поля %1 (%2) выходит за конец файла</source>
        <translation>the length of field %1 (%2) runs past the end of the file</translation>
    </message>
    <message>
        <source>длина поля %1 (%2) заходит за конец записи</source>
        <translation>the length of field %1 (%2) runs past the end of the record</translation>
    </message>
    <message>
        <source>запись оборвана: до конца файла нет &lt;EOR&gt;</source>
        <translation>the record is cut off: no &lt;EOR&gt; before the end of the file</translation>
    </message>
</context>
<context>
    <name>TAdxReader</name>
    <message>
        <source>файл ADX повреждён (строка %1): %2</source>
        <translation>the ADX file is damaged (line %1): %2</translation>
    </message>
</context>
<context>
    <name>TCsvReader</name>
    <message>
        <source>кавычка не закрыта до конца файла</source>
        <translation>a quote is not closed before the end of the file</translation>
    </message>
</context>
<context>
    <name>TLogFile</name>
    <message>
        <source>Не удалось прочитать файл %1: %2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>Столбцы файла %1 не распознаны: в первой строке нет заголовка с позывным (CALL). Укажите, какое поле журнала содержит каждый столбец.</source>
        <translation>The columns of the file %1 were not recognized: the first line has no header with the call sign (CALL). Choose the log field each column holds.</translation>
    </message>
</context>
<context>
    <name>TQsoLog</name>
    <message>
        <source>Не удалось записать журнал</source>
        <translation>Cannot write the log</translation>
    </message>
    <message>
        <source>Журнал %1 не открыт: это не файл.</source>
        <translation>The log %1 was not opened: it is not a file.</translation>
    </message>
    <message>
        <source>Не удалось открыть журнал</source>
        <translation>Cannot open the log</translation>
    </message>
    <message>
        <source>Файл %1 не является журналом QSO (базой данных SQLite).</source>
        <translation>The file %1 is not a QSO log (an SQLite database).</translation>
    </message>
    <message>
        <source>Журнал %1 создан более новой версией программы (версия схемы %2, эта программа знает версии до %3) и не будет изменён.</source>
        <translation>The log %1 was made by a newer version of the program (schema version %2, this program knows versions up to %3) and will not be changed.</translation>
    </message>
    <message>
        <source>Файл %1 не является журналом QSO: в базе данных нет таблицы журнала.</source>
        <translation>The file %1 is not a QSO log: the database has no log table.</translation>
    </message>
    <message>
        <source>Журнал не открыт.</source>
        <translation>The log is not open.</translation>
    </message>
    <message>
        <source>Журнал %1 открыт без SQLite.</source>
        <translation>The log %1 is open without SQLite.</translation>
    </message>
    <message>
        <source>нет позывного (CALL)</source>
        <translation>no call sign (CALL)</translation>
    </message>
    <message>
        <source>нет даты QSO (QSO_DATE)</source>
        <translation>no QSO date (QSO_DATE)</translation>
    </message>
    <message>
        <source>неверная дата QSO_DATE «%1»</source>
        <translation>invalid date QSO_DATE “%1”</translation>
    </message>
    <message>
        <source>неверное время TIME_ON «%1»</source>
        <translation>invalid time TIME_ON “%1”</translation>
    </message>
    <message>
        <source>Импорт прерван; журнал остался прежним.</source>
        <translation>The import was stopped; the log is unchanged.</translation>
    </message>
    <message>
        <source>Не удалось прочитать журнал</source>
        <translation>Cannot read the log</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
</context>
</TS>
