<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>TColorForm</name>
    <message>
        <source>Настройка цветов</source>
        <translation>Colour Settings</translation>
    </message>
    <message>
        <source>&amp;ОК</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Отм&amp;ена</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TDBEditForm</name>
    <message>
        <source>Редактор данных</source>
        <translation>Data Editor</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Свойства документа</source>
        <translation>Document properties</translation>
    </message>
    <message>
        <source>Выбор колонок</source>
        <translation>Choose columns</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Добавить новую строку</source>
        <translation>Add a new row</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Отменить изменения</source>
        <translation>Cancel the changes</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить строку</source>
        <translation>Delete the row</translation>
    </message>
    <message>
        <source>Перейти на первую запись</source>
        <translation>Go to the first record</translation>
    </message>
    <message>
        <source>Перейти на последнюю запись</source>
        <translation>Go to the last record</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Где искать</source>
        <translation>Search in</translation>
    </message>
    <message>
        <source>Что искать</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Точный поиск</source>
        <translation>Exact match</translation>
    </message>
    <message>
        <source>Поиск завершён</source>
        <translation>Search finished</translation>
    </message>
    <message>
        <source>Количество записей: %1</source>
        <translation>Records: %1</translation>
    </message>
    <message>
        <source>Вы действительно хотите удалить запись?</source>
        <translation>Do you really want to delete the record?</translation>
    </message>
</context>
<context>
    <name>TDataSet</name>
    <message>
        <source>Запись не найдена в таблице: возможно, её изменила или удалила другая программа.</source>
        <translation>The record was not found in the table: another program may have changed or deleted it.</translation>
    </message>
    <message>
        <source>Изменения не сохранены: %1.</source>
        <translation>The changes were not saved: %1.</translation>
    </message>
    <message>
        <source>Неверный формат данных.</source>
        <translation>Invalid data format.</translation>
    </message>
    <message>
        <source>таблица занята другой программой, повторите попытку позже</source>
        <translation>the table is busy in another program, try again later</translation>
    </message>
    <message>
        <source>база данных открыта только для чтения</source>
        <translation>the database is open read-only</translation>
    </message>
    <message>
        <source>не удалось открыть файл базы данных</source>
        <translation>the database file could not be opened</translation>
    </message>
    <message>
        <source>файл базы данных повреждён</source>
        <translation>the database file is damaged</translation>
    </message>
    <message>
        <source>неизвестная ошибка базы данных</source>
        <translation>unknown database error</translation>
    </message>
    <message>
        <source>В таблице нет ключа, по которому можно найти одну запись: изменения не сохранены.</source>
        <translation>The table has no key to find a single record by: the changes were not saved.</translation>
    </message>
    <message>
        <source>В таблице нет ключа, по которому можно найти одну запись: запись не удалена.</source>
        <translation>The table has no key to find a single record by: the record was not deleted.</translation>
    </message>
</context>
<context>
    <name>TNoteEditForm</name>
    <message>
        <source>Текстовый редактор</source>
        <translation>Text Editor</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Слово целиком</source>
        <translation>Whole word</translation>
    </message>
    <message>
        <source>Жирный шрифт</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Перенос по словам</source>
        <translation>Word wrap</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Поиск </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Поиск завершён</source>
        <translation>Search finished</translation>
    </message>
    <message>
        <source>Не удалось открыть файл.</source>
        <translation>Could not open the file.</translation>
    </message>
    <message>
        <source>Не удалось сохранить текст. %1</source>
        <translation>Could not save the text. %1</translation>
    </message>
    <message>
        <source>Сохранить текст?</source>
        <translation>Save the text?</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt);;Все файлы (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Поиск текста завершён.</source>
        <translation>Text search finished.</translation>
    </message>
</context>
<context>
    <name>TSearching</name>
    <message>
        <source>Если не удалось найти искомое значение, попробуйте ввести это значение с учётом регистра и повторите поиск.</source>
        <translation>If the value was not found, try typing it with the exact letter case and search again.</translation>
    </message>
</context>
<context>
    <name>TSelectTableFieldForm</name>
    <message>
        <source>Управление колонками</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Колонки:</source>
        <translation>Columns:</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Ничего</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Переместить колонку вверх</source>
        <translation>Move the column up</translation>
    </message>
    <message>
        <source>Переместить колонку вниз</source>
        <translation>Move the column down</translation>
    </message>
    <message>
        <source>&amp;ОК</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Отм&amp;ена</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TTvDBDateTimePicker</name>
    <message>
        <source>Свойство DataField не является полем даты/времени</source>
        <translation>The DataField property is not a date/time field</translation>
    </message>
</context>
<context>
    <name>tvnforms::TAboutForm</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Версия библиотеки Tervani API:</source>
        <translation>Tervani API library version:</translation>
    </message>
    <message>
        <source>&amp;ОК</source>
        <translation>&amp;OK</translation>
    </message>
</context>
</TS>
