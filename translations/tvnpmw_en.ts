<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>TCupsSubmission</name>
    <message>
        <source>Принтер «%1» не принял задание: %2</source>
        <translation>The printer &quot;%1&quot; did not accept the job: %2</translation>
    </message>
</context>
<context>
    <name>TPmCalibrationJob</name>
    <message>
        <source>Калибровочная страница. Она печатается без сдвига принтера.
Линейкой измерьте расстояние от левого края бумаги до жирной вертикальной линии (она должна быть в %1 мм от края) — это A, и от верхнего края до жирной горизонтальной — это B. Введите сдвиг по X = %1 − A и сдвиг по Y = %1 − B. Например, A = 21,5 мм: сдвиг по X = −1,5 мм.
Шкалы и сетка показывают расстояние от краёв бумаги в миллиметрах.</source>
        <translation>Calibration page. It is printed without the printer offset.
With a ruler, measure the distance from the left edge of the paper to the bold vertical line (it should be %1 mm from the edge) — that is A — and from the top edge to the bold horizontal line — that is B. Enter the X offset = %1 − A and the Y offset = %1 − B. For example, A = 21.5 mm: X offset = −1.5 mm.
The scales and the grid show the distance from the paper edges in millimetres.</translation>
    </message>
    <message>
        <source>
Контуры этикеток листа «%1»: наложите страницу на лист этикеток и посмотрите на просвет, совпадают ли они.</source>
        <translation>
Outlines of the labels of the sheet &quot;%1&quot;: lay the page over the label sheet and hold both against the light to see whether they match.</translation>
    </message>
</context>
<context>
    <name>TPmCardJob</name>
    <message>
        <source>Оборотная сторона (%1 × %2 мм) не совпадает по размеру с лицевой (%3 × %4 мм).</source>
        <translation>The back (%1 × %2 mm) is not the same size as the front (%3 × %4 mm).</translation>
    </message>
</context>
<context>
    <name>TPmDuplexTestJob</name>
    <message>
        <source>ОБОРОТНАЯ СТОРОНА

Посмотрите лист на просвет. Если эта стрелка закрывает стрелку лицевой стороны, выбранный способ двусторонней печати подходит вашему принтеру, и оборот каждой карточки ляжет за её лицевой стороной.
Если нет, выберите другой способ и напечатайте пробный лист снова.</source>
        <translation>BACK

Hold the sheet against the light. If this arrow covers the arrow of the front, the chosen two-sided method suits your printer, and the back of every card will land behind its front.
If not, choose another method and print the test sheet again.</translation>
    </message>
    <message>
        <source>ЛИЦЕВАЯ СТОРОНА

Стрелка указывает на верхний край страницы. Положите лист в лоток так же, как бумагу для карточек.
При печати в два прохода переверните напечатанный лист через длинный край и положите в лоток снова.</source>
        <translation>FRONT

The arrow points to the top edge of the page. Put the sheet into the tray the same way as the paper for the cards.
When printing in two passes, turn the printed sheet over on its long edge and put it into the tray again.</translation>
    </message>
</context>
<context>
    <name>TPmJob</name>
    <message>
        <source>оборотная сторона</source>
        <translation>back</translation>
    </message>
    <message>
        <source>лицевая сторона</source>
        <translation>front</translation>
    </message>
    <message>
        <source>Не удалось создать файл %1.</source>
        <translation>Could not create the file %1.</translation>
    </message>
    <message>
        <source>Печать не завершена: устройство вывода сообщило об ошибке.</source>
        <translation>Printing was not finished: the output device reported an error.</translation>
    </message>
</context>
<context>
    <name>TPmLayout</name>
    <message>
        <source>Позиция %1 за пределами листа «%2»: на нём этикеток: %3.</source>
        <translation>Position %1 is beyond the sheet &quot;%2&quot;: it has %3 labels.</translation>
    </message>
    <message>
        <source>Карточка %1 × %2 мм не помещается на листе %3 × %4 мм с полями %5 мм.</source>
        <translation>A card of %1 × %2 mm does not fit on a %3 × %4 mm sheet with %5 mm margins.</translation>
    </message>
    <message>
        <source>Позиция %1 за пределами листа: на нём помещается карточек: %2.</source>
        <translation>Position %1 is beyond the sheet: it holds %2 cards.</translation>
    </message>
    <message>
        <source>Карточка %1 × %2 мм, этикетка %3 × %4 мм: %5</source>
        <translation>Card %1 × %2 mm, label %3 × %4 mm: %5</translation>
    </message>
    <message>
        <source>края карточки за этикеткой не печатаются.</source>
        <translation>the edges of the card beyond the label are not printed.</translation>
    </message>
    <message>
        <source>вокруг карточки остаётся пустое место.</source>
        <translation>blank space is left around the card.</translation>
    </message>
</context>
<context>
    <name>TPmOutput</name>
    <message>
        <source>Не удалось записать файл %1. %2</source>
        <translation>Could not write the file %1. %2</translation>
    </message>
    <message>
        <source>Не указан файл PDF.</source>
        <translation>No PDF file is given.</translation>
    </message>
    <message>
        <source>Принтер «%1» не найден.</source>
        <translation>The printer &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Не удалось создать временный файл для печати: %1.</source>
        <translation>Could not create a temporary file for printing: %1.</translation>
    </message>
    <message>
        <source>Не удалось подготовить задание печати. %1</source>
        <translation>Could not prepare the print job. %1</translation>
    </message>
</context>
<context>
    <name>TPmPreviewForm</name>
    <message>
        <source> мм</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Предварительный просмотр</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>%1 - Предварительный просмотр</source>
        <translation>%1 - Print Preview</translation>
    </message>
    <message>
        <source>PDF файл</source>
        <translation>PDF file</translation>
    </message>
    <message>
        <source>Выбрать файл PDF</source>
        <translation>Choose the PDF file</translation>
    </message>
    <message>
        <source>По размеру карточки</source>
        <translation>Card size</translation>
    </message>
    <message>
        <source>Книжная</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Альбомная</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Одна карточка на странице</source>
        <translation>One card per page</translation>
    </message>
    <message>
        <source>Сколько поместится на листе</source>
        <translation>As many as fit on the sheet</translation>
    </message>
    <message>
        <source>По &amp;центру страницы</source>
        <translation>C&amp;entre on the page</translation>
    </message>
    <message>
        <source>Свой лист...</source>
        <translation>Own sheet...</translation>
    </message>
    <message>
        <source>&amp;Вписать карточку в этикетку</source>
        <translation>F&amp;it the card to the label</translation>
    </message>
    <message>
        <source>Метки обреза</source>
        <translation>Cut marks</translation>
    </message>
    <message>
        <source>Принтер переворачивает лист через длинный край</source>
        <translation>The printer flips the sheet on the long edge</translation>
    </message>
    <message>
        <source>Принтер переворачивает лист через короткий край</source>
        <translation>The printer flips the sheet on the short edge</translation>
    </message>
    <message>
        <source>В два прохода: лицевые, затем оборотные</source>
        <translation>In two passes: fronts, then backs</translation>
    </message>
    <message>
        <source>Как оборотные стороны попадают на бумагу. Пробный лист со стрелками покажет, какой способ подходит вашему принтеру.</source>
        <translation>How the backs get onto the paper. A test sheet with arrows shows which method suits your printer.</translation>
    </message>
    <message>
        <source>Пробный &amp;лист</source>
        <translation>Test shee&amp;t</translation>
    </message>
    <message>
        <source>Напечатать лист со стрелками на обеих сторонах выбранным способом</source>
        <translation>Print a sheet with arrows on both sides by the chosen method</translation>
    </message>
    <message>
        <source>&amp;Принтер:</source>
        <translation>&amp;Printer:</translation>
    </message>
    <message>
        <source>&amp;Файл PDF:</source>
        <translation>PDF &amp;file:</translation>
    </message>
    <message>
        <source>&amp;Лист этикеток:</source>
        <translation>&amp;Label sheet:</translation>
    </message>
    <message>
        <source>&amp;Бумага:</source>
        <translation>P&amp;aper:</translation>
    </message>
    <message>
        <source>&amp;Ориентация:</source>
        <translation>&amp;Orientation:</translation>
    </message>
    <message>
        <source>&amp;Размещение:</source>
        <translation>La&amp;yout:</translation>
    </message>
    <message>
        <source>Пол&amp;я:</source>
        <translation>&amp;Margins:</translation>
    </message>
    <message>
        <source>Промежуток по &amp;горизонтали:</source>
        <translation>&amp;Horizontal gap:</translation>
    </message>
    <message>
        <source>Промежуток по в&amp;ертикали:</source>
        <translation>&amp;Vertical gap:</translation>
    </message>
    <message>
        <source>Начать с &amp;позиции:</source>
        <translation>&amp;Start at position:</translation>
    </message>
    <message>
        <source>Сдвиг принтера по &amp;X:</source>
        <translation>Printer offset &amp;X:</translation>
    </message>
    <message>
        <source>Сдвиг принтера по &amp;Y:</source>
        <translation>Printer offset &amp;Y:</translation>
    </message>
    <message>
        <source>&amp;Копии:</source>
        <translation>&amp;Copies:</translation>
    </message>
    <message>
        <source>&amp;Двусторонняя печать:</source>
        <translation>T&amp;wo-sided printing:</translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>По размеру</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Страница целиком</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>Предыдущая страница</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Следующая страница</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Печать (Ctrl+P)</source>
        <translation>Print (Ctrl+P)</translation>
    </message>
    <message>
        <source>Калибровочная страница...</source>
        <translation>Calibration page...</translation>
    </message>
    <message>
        <source>Сетка и линейки в миллиметрах на простой бумаге: по ней измеряется сдвиг принтера</source>
        <translation>A grid and rulers in millimetres on plain paper: the printer offset is measured on it</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Нет: бумага и размещение ниже</source>
        <translation>None: paper and layout below</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Калибровочная страница</source>
        <translation>Calibration page</translation>
    </message>
    <message>
        <source>калибровка.pdf</source>
        <translation>calibration.pdf</translation>
    </message>
    <message>
        <source>Калибровочная страница %1. Измерьте, как далеко от краёв бумаги легли жирные линии, и введите сдвиг принтера по X и Y.</source>
        <translation>The calibration page was %1. Measure how far from the paper edges the bold lines are and enter the printer offset in X and Y.</translation>
    </message>
    <message>
        <source>записана в файл %1</source>
        <translation>written to the file %1</translation>
    </message>
    <message>
        <source>отправлена на принтер «%1»</source>
        <translation>sent to the printer &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Файл PDF</source>
        <translation>PDF file</translation>
    </message>
    <message>
        <source>Печать...</source>
        <translation>Printing...</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Пробный лист двусторонней печати</source>
        <translation>Two-sided printing test sheet</translation>
    </message>
    <message>
        <source>пробный лист.pdf</source>
        <translation>test sheet.pdf</translation>
    </message>
</context>
<context>
    <name>TPmSettings</name>
    <message>
        <source>Нет листа «%1» ни среди готовых, ни среди своих.</source>
        <translation>There is no sheet &quot;%1&quot; among the built-in sheets or your own.</translation>
    </message>
    <message>
        <source>Неизвестный параметр печати «%1».</source>
        <translation>Unknown print setting &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Недопустимое значение «%1» параметра печати «%2».</source>
        <translation>Invalid value &quot;%1&quot; of the print setting &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Параметр печати «%1» должен иметь вид имя=значение.</source>
        <translation>The print setting &quot;%1&quot; must have the form name=value.</translation>
    </message>
</context>
<context>
    <name>TPmSheet</name>
    <message>
        <source>У листа нет имени.</source>
        <translation>The sheet has no name.</translation>
    </message>
    <message>
        <source>Размеры листа «%1» должны быть числами.</source>
        <translation>The sizes of the sheet &quot;%1&quot; must be numbers.</translation>
    </message>
    <message>
        <source>Страница листа «%1» должна быть от 0 до %2 мм в ширину и в высоту.</source>
        <translation>The page of the sheet &quot;%1&quot; must be from 0 to %2 mm wide and high.</translation>
    </message>
    <message>
        <source>Этикетки листа «%1» должны иметь ширину и высоту больше нуля.</source>
        <translation>The labels of the sheet &quot;%1&quot; must have a width and height greater than zero.</translation>
    </message>
    <message>
        <source>На листе «%1» должно быть от 1 до %2 столбцов и строк этикеток.</source>
        <translation>The sheet &quot;%1&quot; must have from 1 to %2 columns and rows of labels.</translation>
    </message>
    <message>
        <source>Первая этикетка листа «%1» должна начинаться на листе, а не левее или выше его.</source>
        <translation>The first label of the sheet &quot;%1&quot; must begin on the sheet, not to the left of it or above it.</translation>
    </message>
    <message>
        <source>Этикетки листа «%1» налезают друг на друга: шаг по горизонтали должен быть не меньше ширины этикетки (%2 мм), по вертикали — не меньше её высоты (%3 мм).</source>
        <translation>The labels of the sheet &quot;%1&quot; overlap: the horizontal pitch must be at least the label width (%2 mm), the vertical pitch at least its height (%3 mm).</translation>
    </message>
    <message>
        <source>Этикетки листа «%1» не помещаются на странице %2 × %3 мм: последняя кончается в %4 мм от левого края и в %5 мм от верхнего.</source>
        <translation>The labels of the sheet &quot;%1&quot; do not fit on the %2 × %3 mm page: the last one ends %4 mm from the left edge and %5 mm from the top.</translation>
    </message>
    <message>
        <source>Радиус углов листа «%1» должен быть от 0 до половины меньшей стороны этикетки (%2 мм).</source>
        <translation>The corner radius of the sheet &quot;%1&quot; must be from 0 to half the shorter side of the label (%2 mm).</translation>
    </message>
    <message>
        <source>%1 × %2 этикеток %3 × %4 мм на листе %5 × %6 мм</source>
        <translation>%1 × %2 labels of %3 × %4 mm on a %5 × %6 mm sheet</translation>
    </message>
</context>
<context>
    <name>TPmSheetCatalogue</name>
    <message>
        <source>QSL-наклейки 99,1 × 38,1 мм, 14 на листе A4</source>
        <translation>QSL labels 99.1 × 38.1 mm, 14 per A4 sheet</translation>
    </message>
    <message>
        <source>QSL-наклейки 63,5 × 38,1 мм, 21 на листе A4</source>
        <translation>QSL labels 63.5 × 38.1 mm, 21 per A4 sheet</translation>
    </message>
    <message>
        <source>Наклейки 70 × 42,3 мм без полей, 21 на листе A4</source>
        <translation>Labels 70 × 42.3 mm without margins, 21 per A4 sheet</translation>
    </message>
    <message>
        <source>QSL-наклейки 63,5 × 33,9 мм, 24 на листе A4</source>
        <translation>QSL labels 63.5 × 33.9 mm, 24 per A4 sheet</translation>
    </message>
    <message>
        <source>Наклейки 70 × 37 мм без полей, 24 на листе A4</source>
        <translation>Labels 70 × 37 mm without margins, 24 per A4 sheet</translation>
    </message>
    <message>
        <source>QSL-наклейки 99,1 × 33,9 мм, 16 на листе A4</source>
        <translation>QSL labels 99.1 × 33.9 mm, 16 per A4 sheet</translation>
    </message>
    <message>
        <source>Наклейки 2 5/8 × 1 дюйм (66,7 × 25,4 мм), 30 на листе Letter</source>
        <translation>Labels 2 5/8 × 1 in (66.7 × 25.4 mm), 30 per Letter sheet</translation>
    </message>
    <message>
        <source>Наклейки 4 × 1 дюйм (101,6 × 25,4 мм), 20 на листе Letter</source>
        <translation>Labels 4 × 1 in (101.6 × 25.4 mm), 20 per Letter sheet</translation>
    </message>
    <message>
        <source>Наклейки 4 × 2 дюйма (101,6 × 50,8 мм), 10 на листе Letter</source>
        <translation>Labels 4 × 2 in (101.6 × 50.8 mm), 10 per Letter sheet</translation>
    </message>
    <message>
        <source>Открытки A6 105 × 148,5 мм, 4 на листе A4 с перфорацией</source>
        <translation>A6 postcards 105 × 148.5 mm, 4 per perforated A4 sheet</translation>
    </message>
    <message>
        <source>Открытки 4,25 × 5,5 дюйма (108 × 139,7 мм), 4 на листе Letter</source>
        <translation>Postcards 4.25 × 5.5 in (108 × 139.7 mm), 4 per Letter sheet</translation>
    </message>
    <message>
        <source>Запись не является описанием листа.</source>
        <translation>The entry is not a sheet description.</translation>
    </message>
    <message>
        <source>Запись без имени листа.</source>
        <translation>An entry without a sheet name.</translation>
    </message>
    <message>
        <source>Лист «%1»: нет числа «%2».</source>
        <translation>Sheet &quot;%1&quot;: the number &quot;%2&quot; is missing.</translation>
    </message>
    <message>
        <source>Лист «%1»: нет числа «rows».</source>
        <translation>Sheet &quot;%1&quot;: the number &quot;rows&quot; is missing.</translation>
    </message>
    <message>
        <source>Файл своих листов %1 не прочитан: %2. Свои листы из него не загружены, а сам файл не будет перезаписан, пока его не исправят или не удалят.</source>
        <translation>The file of your own sheets %1 was not read: %2. Your sheets from it were not loaded, and the file itself will not be overwritten until it is repaired or deleted.</translation>
    </message>
    <message>
        <source>ошибка в позиции %1 (%2)</source>
        <translation>error at position %1 (%2)</translation>
    </message>
    <message>
        <source>в нём нет списка листов «sheets»</source>
        <translation>it has no list of sheets &quot;sheets&quot;</translation>
    </message>
    <message>
        <source>Лист «%1»: такое имя уже занято.</source>
        <translation>Sheet &quot;%1&quot;: this name is already taken.</translation>
    </message>
    <message>
        <source>В файле своих листов %1 пропущены записи (они сохранятся в файле как есть). %2</source>
        <translation>Entries of the file of your own sheets %1 were skipped (they stay in the file as they are). %2</translation>
    </message>
    <message>
        <source>Лист «%1» есть среди готовых листов; дайте своему листу другое имя.</source>
        <translation>The sheet &quot;%1&quot; is one of the built-in sheets; give your sheet another name.</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1.</source>
        <translation>Could not create the folder %1.</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1. %2</source>
        <translation>Could not write the file %1. %2</translation>
    </message>
</context>
<context>
    <name>TPmSheetForm</name>
    <message>
        <source> мм</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Свой лист</source>
        <translation>Own Sheet</translation>
    </message>
    <message>
        <source>например, Мои наклейки 3×7</source>
        <translation>for example, My labels 3×7</translation>
    </message>
    <message>
        <source>&amp;Имя:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Ширина &amp;страницы:</source>
        <translation>Page &amp;width:</translation>
    </message>
    <message>
        <source>Высота страни&amp;цы:</source>
        <translation>Page &amp;height:</translation>
    </message>
    <message>
        <source>Ширина &amp;этикетки:</source>
        <translation>&amp;Label width:</translation>
    </message>
    <message>
        <source>Высота эти&amp;кетки:</source>
        <translation>Label h&amp;eight:</translation>
    </message>
    <message>
        <source>Сто&amp;лбцов:</source>
        <translation>&amp;Columns:</translation>
    </message>
    <message>
        <source>Ст&amp;рок:</source>
        <translation>&amp;Rows:</translation>
    </message>
    <message>
        <source>Первая этикетка от ле&amp;вого края:</source>
        <translation>First label from the le&amp;ft edge:</translation>
    </message>
    <message>
        <source>Первая этикетка от верх&amp;него края:</source>
        <translation>First label from the &amp;top edge:</translation>
    </message>
    <message>
        <source>Шаг по &amp;горизонтали:</source>
        <translation>Hori&amp;zontal pitch:</translation>
    </message>
    <message>
        <source>Шаг по в&amp;ертикали:</source>
        <translation>&amp;Vertical pitch:</translation>
    </message>
    <message>
        <source>Радиус &amp;углов:</source>
        <translation>Corner r&amp;adius:</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Лист «%1» есть среди готовых листов; дайте своему листу другое имя.</source>
        <translation>The sheet &quot;%1&quot; is one of the built-in sheets; give your sheet another name.</translation>
    </message>
    <message>
        <source>Удалить свой лист «%1»?</source>
        <translation>Delete your sheet &quot;%1&quot;?</translation>
    </message>
</context>
<context>
    <name>TPmTableJob</name>
    <message>
        <source>Поля %1 мм не оставляют на листе места для таблицы.</source>
        <translation>Margins of %1 mm leave no room for the table on the sheet.</translation>
    </message>
</context>
<context>
    <name>tvnpmw</name>
    <message>
        <source>Нет ни карточки, ни таблицы для печати.</source>
        <translation>There is neither a card nor a table to print.</translation>
    </message>
</context>
</TS>
