<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>PictureWriter</name>
    <message>
        <source>Не удалось составить рисунок GIF.</source>
        <translation>Cannot make the GIF picture.</translation>
    </message>
    <message>
        <source>Не удалось составить рисунок JPEG.</source>
        <translation>Cannot make the JPEG picture.</translation>
    </message>
    <message>
        <source>Точечные рисунки (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>Метафайлы (*.emf)</source>
        <translation>Metafiles (*.emf)</translation>
    </message>
    <message>
        <source>Файлы в формате JPEG (*.jpg)</source>
        <translation>JPEG files (*.jpg)</translation>
    </message>
    <message>
        <source>Файлы в формате PNG (*.png)</source>
        <translation>PNG files (*.png)</translation>
    </message>
    <message>
        <source>Файлы в формате GIF (*.gif)</source>
        <translation>GIF files (*.gif)</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG picture (*.svg)</translation>
    </message>
    <message>
        <source>Файловая ошибка</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>Не удалось составить рисунок %1.</source>
        <translation>Cannot make the %1 picture.</translation>
    </message>
    <message>
        <source>Недостаточно памяти для рисунка %1 × %2 точек.</source>
        <translation>Not enough memory for a picture of %1 × %2 pixels.</translation>
    </message>
</context>
<context>
    <name>TEmfRecorder</name>
    <message>
        <source>Недостаточно памяти для метафайла.</source>
        <translation>Not enough memory for the metafile.</translation>
    </message>
    <message>
        <source>Файловая ошибка</source>
        <translation>File error</translation>
    </message>
</context>
<context>
    <name>TPdfPageBoxes</name>
    <message>
        <source>Не удалось задать размеры страницы PDF для типографии. %1</source>
        <translation>Cannot set the page sizes of the print shop PDF. %1</translation>
    </message>
    <message>
        <source>Страница %1 документа не читается.</source>
        <translation>Page %1 of the document cannot be read.</translation>
    </message>
    <message>
        <source>В документе нет страниц.</source>
        <translation>The document has no pages.</translation>
    </message>
</context>
<context>
    <name>TPrintShopPdf</name>
    <message>
        <source>PDF для типографии (*.pdf)</source>
        <translation>PDF for a print shop (*.pdf)</translation>
    </message>
    <message>
        <source>Файловая ошибка</source>
        <translation>File error</translation>
    </message>
</context>
</TS>
