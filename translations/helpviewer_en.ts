<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>THelpBrowser</name>
    <message>
        <source>&lt;h2&gt;Страница слишком велика&lt;/h2&gt;&lt;p&gt;Файл «%1» занимает %2 МБ, а страница справки может занимать не более %3 МБ.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;The page is too large&lt;/h2&gt;&lt;p&gt;The file “%1” takes %2 MB, and a help page may take no more than %3 MB.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>THelpServer</name>
    <message>
        <source>Не удалось занять файл %1.lock.</source>
        <translation>The file %1.lock could not be taken.</translation>
    </message>
    <message>
        <source>На месте канала справки %1 лежит чужой файл.</source>
        <translation>A foreign file lies where the help channel %1 should be.</translation>
    </message>
    <message>
        <source>Не удалось открыть канал справки %1: %2</source>
        <translation>The help channel %1 could not be opened: %2</translation>
    </message>
</context>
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
    <name>THelpViewerForm</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Вперёд</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Поиск в справке</source>
        <translation>Search the help</translation>
    </message>
    <message>
        <source>Поиск в справке (Ctrl+F). F3 — следующее совпадение, Shift+F3 — предыдущее.</source>
        <translation>Search the help (Ctrl+F). F3 — next match, Shift+F3 — previous one.</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Страница не найдена&lt;/h2&gt;&lt;p&gt;В справке нет страницы «%1».&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;Содержание&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Page not found&lt;/h2&gt;&lt;p&gt;The help has no page “%1”.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;Contents&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Ничего не найдено</source>
        <translation>Nothing found</translation>
    </message>
    <message>
        <source>Найдено страниц: %1</source>
        <translation>Pages found: %1</translation>
    </message>
    <message>
        <source>Введите, что искать</source>
        <translation>Type what to search for</translation>
    </message>
    <message>
        <source>Дальше совпадений нет</source>
        <translation>No more matches below</translation>
    </message>
    <message>
        <source>Выше совпадений нет</source>
        <translation>No more matches above</translation>
    </message>
    <message>
        <source>Печать страницы справки</source>
        <translation>Print the help page</translation>
    </message>
    <message>
        <source>Не удалось напечатать страницу: принтер или файл недоступен.</source>
        <translation>The page could not be printed: the printer or the file is not available.</translation>
    </message>
</context>
<context>
    <name>Tvnhelp</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Программа справки открывается из программ Tervani (клавиша F1).</source>
        <translation>The help viewer is opened from the Tervani programs (the F1 key).</translation>
    </message>
</context>
</TS>
