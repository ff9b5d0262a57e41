<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>TShortcutPage</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>лента: %1 → %2</source>
        <translation>ribbon: %1 → %2</translation>
    </message>
    <message>
        <source>меню кнопки приложения</source>
        <translation>the application button&apos;s menu</translation>
    </message>
    <message>
        <source>панель быстрого доступа</source>
        <translation>quick access bar</translation>
    </message>
    <message>
        <source>контекстное меню (правая кнопка мыши)</source>
        <translation>context menu (right mouse button)</translation>
    </message>
    <message>
        <source> или </source>
        <translation> or </translation>
    </message>
    <message>
        <source>Сочетания клавиш</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Все команды главного окна, у которых есть сочетание клавиш. Таблица составляется при сборке программы из самих команд окна, поэтому клавиши в ней всегда те, на которые окно отвечает. Сочетание действует, где бы в главном окне ни был фокус ввода; команда, недоступная сейчас (например, «Копировать» без выделенного компонента), клавишей тоже не выполняется.</source>
        <translation>All the commands of the main window that have a keyboard shortcut. The table is made when the program is built, from the window&apos;s commands themselves, so the keys in it are always those the window answers to. A shortcut works wherever the input focus is in the main window; a command that is not available at the moment (“Copy” with no component selected, for example) does not run from its key either.</translation>
    </message>
    <message>
        <source>Команда</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Клавиши</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Что делает</source>
        <translation>What it does</translation>
    </message>
    <message>
        <source>Где ещё найти</source>
        <translation>Where else to find it</translation>
    </message>
    <message>
        <source>Клавиши, которые не являются командами (стрелки для перемещения и изменения размеров, Tab, Enter и Esc на карточке, F10 и Alt для ленты, клавиши панели репозитория), перечислены в главе &lt;a href=&quot;Components.html#keys&quot;&gt;Карточка и компоненты&lt;/a&gt;.</source>
        <translation>The keys that are not commands (the arrows for moving and resizing, Tab, Enter and Esc on the card, F10 and Alt for the ribbon, the keys of the repository panel) are listed in the chapter &lt;a href=&quot;Components.html#keys&quot;&gt;The card and its components&lt;/a&gt;.</translation>
    </message>
</context>
</TS>
