<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>EQSLException</name>
    <message>
        <source>Файл повреждён или имеет неизвестный формат.</source>
        <translation>The file is damaged or has an unknown format.</translation>
    </message>
    <message>
        <source>Ошибка доступа к файлу или файл повреждён.</source>
        <translation>The file cannot be accessed or is damaged.</translation>
    </message>
    <message>
        <source>Версия файла не поддерживается приложением.</source>
        <translation>This file version is not supported by the program.</translation>
    </message>
</context>
<context>
    <name>KindName</name>
    <message>
        <source>Текстовый компонент</source>
        <translation>Text component</translation>
    </message>
    <message>
        <source>Компонент вывода данных</source>
        <translation>Data component</translation>
    </message>
    <message>
        <source>Горизонтальная линия</source>
        <translation>Horizontal line</translation>
    </message>
    <message>
        <source>Вертикальная линия</source>
        <translation>Vertical line</translation>
    </message>
    <message>
        <source>Прямоугольник</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Изображение</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Окружность</source>
        <translation>Ellipse</translation>
    </message>
</context>
<context>
    <name>Metafile</name>
    <message>
        <source>Рисунок читается. Это может занять некоторое время.</source>
        <translation>Reading the picture. This may take a while.</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Чтение рисунка</source>
        <translation>Reading the picture</translation>
    </message>
    <message>
        <source>Метафайл повреждён или обрезан.</source>
        <translation>The metafile is damaged or truncated.</translation>
    </message>
    <message>
        <source>Чтение рисунка отменено.</source>
        <translation>Reading the picture was cancelled.</translation>
    </message>
    <message>
        <source>Это не метафайл.</source>
        <translation>This is not a metafile.</translation>
    </message>
    <message>
        <source>Метафайл слишком велик.</source>
        <translation>The metafile is too large.</translation>
    </message>
    <message>
        <source>Программа чтения метафайлов не найдена: %1</source>
        <translation>The metafile reader program was not found: %1</translation>
    </message>
    <message>
        <source>Программа чтения метафайлов не запустилась: %1.</source>
        <translation>The metafile reader program did not start: %1.</translation>
    </message>
    <message>
        <source>Метафайл не удалось прочитать: чтение заняло слишком много времени.</source>
        <translation>The metafile could not be read: reading took too long.</translation>
    </message>
    <message>
        <source>У метафайла нет размера.</source>
        <translation>The metafile has no size.</translation>
    </message>
    <message>
        <source>Метафайл слишком велик для рисования (%1 × %2 точек).</source>
        <translation>The metafile is too large to draw (%1 × %2 pixels).</translation>
    </message>
    <message>
        <source>Недостаточно памяти для рисунка.</source>
        <translation>Not enough memory for the picture.</translation>
    </message>
    <message>
        <source>Рисунок в метафайле не удалось прочитать.</source>
        <translation>The picture in the metafile could not be read.</translation>
    </message>
    <message>
        <source>Это не расширенный метафайл.</source>
        <translation>This is not an enhanced metafile.</translation>
    </message>
    <message>
        <source>Это не метафайл Windows.</source>
        <translation>This is not a Windows metafile.</translation>
    </message>
    <message>
        <source>Модуль чтения метафайлов не запустился.</source>
        <translation>The metafile reader did not start.</translation>
    </message>
</context>
<context>
    <name>TCardStream</name>
    <message>
        <source>В карточке больше %1 компонентов: больше, чем она может вместить.</source>
        <translation>The card has more than %1 components: more than it can hold.</translation>
    </message>
    <message>
        <source>Рисунков в карточке больше, чем она может вместить: все рисунки одной карточки вместе — не более %1 млн точек и %2 МБ.</source>
        <translation>The card has more pictures than it can hold: all pictures of one card together may have at most %1 million pixels and %2 MB.</translation>
    </message>
</context>
<context>
    <name>TPicture</name>
    <message>
        <source>Файл рисунка повреждён или имеет неизвестный формат.</source>
        <translation>The picture file is damaged or has an unknown format.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл рисунка: %1.</source>
        <translation>Cannot open the picture file: %1.</translation>
    </message>
    <message>
        <source>Рисунок слишком велик: %1 × %2 точек, а карточка вмещает не более %3 млн точек в одном рисунке.</source>
        <translation>The picture is too large: %1 × %2 pixels, while a card holds at most %3 million pixels in one picture.</translation>
    </message>
</context>
<context>
    <name>TQSLCard</name>
    <message>
        <source>Слева: %1;
Сверху: %2;
Ширина: %3; 
Высота: %4</source>
        <translation>Left: %1;
Top: %2;
Width: %3; 
Height: %4</translation>
    </message>
</context>
<context>
    <name>TQSLClipboard</name>
    <message>
        <source>Данные в буфере обмена повреждены.</source>
        <translation>The data on the clipboard is damaged.</translation>
    </message>
</context>
<context>
    <name>TQSLComponent</name>
    <message>
        <source>Тип: %1<byte value="xd"/>
Слева: %2; Сверху: %3<byte value="xd"/>
Ширина: %4; Высота: %5</source>
        <translation>Type: %1<byte value="xd"/>
Left: %2; Top: %3<byte value="xd"/>
Width: %4; Height: %5</translation>
    </message>
</context>
<context>
    <name>TQSLDataLabel</name>
    <message>
        <source>Компонент позволяет выводить данные о QSO (дата, позывной и т.д.) во время печати заполненной карточки или наклейки. Компонент способен выводить несколько строк данных при группировке нескольких QSO на одной карточке. Данные, при этом, выводятся в столбик. Если требуется функция группировки, то устанавливайте высоту этого компонента под несколько строк данных. Вы можете задать цвет текста, его шрифт, размер, положение, цвет заливки компонента, рамку и др.</source>
        <translation>Prints the QSO data (date, call sign, etc.) when a filled card or sticker is printed. When several QSOs are grouped on one card, it prints several lines of data, one below the other; if you use grouping, make this component tall enough for several lines. You can set the text colour, its font, size and alignment, the fill colour of the component, a frame and more.</translation>
    </message>
</context>
<context>
    <name>TQSLImage</name>
    <message>
        <source>Компонент предназначен для вывода изображений различных форматов. Вы можете задать рамку, прозрачность фона изображения, авторазмер компонента (по размеру изображения) и др.</source>
        <translation>Shows an image in one of many formats. You can set a frame, a transparent image background, auto size of the component (to the size of the image) and more.</translation>
    </message>
</context>
<context>
    <name>TQSLLabel</name>
    <message>
        <source>Компонент позволяет выводить любой текст заданный пользователем. Текст может быть однострочный или многострочный. Вы можете задать цвет текста, его шрифт, размер, положение, цвет заливки компонента, рамку и др.</source>
        <translation>Shows any text you enter, on one line or several. You can set the text colour, its font, size and alignment, the fill colour of the component, a frame and more.</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>TQSLLine</name>
    <message>
        <source>Простой графический компонент: линия, прямоугольник, окружность. Вы можете задать цвет линии, её стиль и толщину, цвет заливки (для прямоугольника или окружности) и др.</source>
        <translation>A simple shape: a line, a rectangle or an ellipse. You can set the line colour, its style and width, the fill colour (of a rectangle or an ellipse) and more.</translation>
    </message>
</context>
</TS>
