<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>TConsoleText</name>
    <message>
        <source>Файловая ошибка</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1.</source>
        <translation>Could not create the folder %1.</translation>
    </message>
    <message>
        <source>%1: не указано значение.</source>
        <translation>%1: no value given.</translation>
    </message>
    <message>
        <source>Неизвестный параметр: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>--encoding принимает utf-8, cp1251 или latin1.</source>
        <translation>--encoding takes utf-8, cp1251 or latin1.</translation>
    </message>
    <message>
        <source>%1 принимает дату в виде ГГГГ-ММ-ДД.</source>
        <translation>%1 takes a date as YYYY-MM-DD.</translation>
    </message>
    <message>
        <source>log import принимает один FILE.</source>
        <translation>log import takes one FILE.</translation>
    </message>
    <message>
        <source>Добавлено: %1, объединено с уже записанными: %2, пропущено: %3 (кодировка %4).</source>
        <translation>Added: %1, merged with those already logged: %2, skipped: %3 (encoding %4).</translation>
    </message>
    <message>
        <source>  запись %1 (смещение %2): %3</source>
        <translation>  record %1 (offset %2): %3</translation>
    </message>
    <message>
        <source>log export принимает один OUT.adi.</source>
        <translation>log export takes one OUT.adi.</translation>
    </message>
    <message>
        <source>Записано QSO: %1.</source>
        <translation>QSOs written: %1.</translation>
    </message>
    <message>
        <source>merge принимает CARD и LOG.</source>
        <translation>merge takes CARD and LOG.</translation>
    </message>
    <message>
        <source>--status принимает буквы R, Q, Y, N, I и - (без статуса).</source>
        <translation>--status takes the letters R, Q, Y, N, I and - (no status).</translation>
    </message>
    <message>
        <source>--route принимает B, D, M или E.</source>
        <translation>--route takes B, D, M or E.</translation>
    </message>
    <message>
        <source>--per-card принимает целое число от 1 до 50.</source>
        <translation>--per-card takes a whole number from 1 to 50.</translation>
    </message>
    <message>
        <source>--order принимает call или bureau.</source>
        <translation>--order takes call or bureau.</translation>
    </message>
    <message>
        <source>--mark-sent отмечает связи только в базе журнала, а не в файле журнала.</source>
        <translation>--mark-sent marks QSOs only in the log database, not in a log file.</translation>
    </message>
    <message>
        <source>--set принимает ПОЛЕ=ЗНАЧЕНИЕ с полем данных карточки, а не «%1».</source>
        <translation>--set takes FIELD=VALUE with a data field of the card, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Запись %1 (смещение %2) пропущена: %3</source>
        <translation>Record %1 (offset %2) skipped: %3</translation>
    </message>
    <message>
        <source>Нет QSO для печати: ни одно QSO журнала не подходит под выбор.</source>
        <translation>No QSOs to print: no QSO of the log matches the selection.</translation>
    </message>
    <message>
        <source>Карточки не напечатаны.</source>
        <translation>The cards were not printed.</translation>
    </message>
    <message>
        <source>Карточки напечатаны, но журнал не отмечен: %1</source>
        <translation>The cards were printed, but the log was not marked: %1</translation>
    </message>
    <message>
        <source>по раскладке принтера</source>
        <translation>as the printer lays them out</translation>
    </message>
    <message>
        <source>QSO: %1, карточек: %2, листов: %3.</source>
        <translation>QSOs: %1, cards: %2, sheets: %3.</translation>
    </message>
    <message>
        <source>log принимает import или export.</source>
        <translation>log takes import or export.</translation>
    </message>
    <message>
        <source>Оборотная сторона не записана: файл карточки хранит одну сторону.</source>
        <translation>The back was not written: a card file holds one side.</translation>
    </message>
    <message>
        <source>Использование:
  kardolan-cli [--lang ru|en] КОМАНДА ...
      Язык сообщений: ru (русский) или en (английский); без --lang — язык
      интерфейса, выбранный в дизайнере.
  kardolan-cli info FILE
      Выводит карточку в JSON (размеры при 100 % на этом экране); &quot;sides&quot;: 2
      и &quot;back&quot; — у проекта с оборотной стороной.
      FILE — проект (.qslproj, .qslx) или файл карточки без упаковки.
  kardolan-cli render FILE OUT [--zoom N | --dpi D | --size S] [--side front|back]
                    [--bleed MM] [--crop-marks] [--set ПОЛЕ=ЗНАЧЕНИЕ ...]
      Рисует карточку в рисунок; формат задаёт расширение OUT: .bmp, .jpg,
      .png, .gif (точки), .emf, .pdf, .svg (вектор: размер карточки в мм,
      текст остаётся текстом). Точечные рисунки рисуются в масштабе N (1..5)
      или с D точками на дюйм (для печати: 300, 600; 50..1200); --size
      вписывает карточку в квадрат S × S точек (16..2048, для эскизов). --set
      заполняет поле данных ПОЛЕ (регистр букв не важен) значением ЗНАЧЕНИЕ;
      &quot;\n&quot; в значении начинает новую строку. --side back рисует оборотную
      сторону двустороннего проекта.
        --bleed MM               PDF для типографии: фон и то, что касается края,
                                 продолжаются за обрез на MM мм (от 0 до 20,
                                 по умолчанию 3); в PDF заданы TrimBox и BleedBox
        --crop-marks             PDF для типографии с метками обреза за вылетом
  kardolan-cli print FILE (--pdf OUT.pdf | --printer NAME) [параметры]
      Печатает карточку без окна через диспетчер печати; у проекта с оборотной
      стороной — обе стороны каждой карточки.
        --paper card|a4|letter   страница: по размеру карточки (по умолчанию) или лист
        --landscape              лист альбомной ориентации (a4 или letter)
        --sheet                  сколько карточек поместится на листе a4 или letter
                                 (по умолчанию одна на странице)
        --margin MM --gap MM     поля листа и промежуток между карточками,
                                 от 0 до 500 (по умолчанию 10 и 0)
        --gap-x MM --gap-y MM    промежутки между столбцами и между строками
        --center                 карточки по центру страницы (на листе a4 или letter)
        --sheet-type NAME        лист этикеток или открыток: он задаёт бумагу и
                                 места карточек (вместо --paper, --sheet, --margin,
                                 --gap, --center); список — print --list-sheets
        --fit-label              вписать карточку другого размера в этикетку,
                                 сохранив пропорции (с --sheet-type)
        --start N                место первой карточки на первом листе (с --sheet
                                 или --sheet-type)
        --cut-marks              метки обреза у углов карточек (на листе a4 или letter)
        --offset X,Y             сдвиг принтера в мм, каждый от -50 до 50 (по
                                 умолчанию — запомненный для этого принтера)
        --copies N               копии, от 1 до 9999
        --duplex long|short|passes  двусторонняя печать: принтер переворачивает
                                 лист через длинный (по умолчанию) или короткий
                                 край, либо два прохода — сначала все лицевые,
                                 затем оборотные на перевёрнутой стопке
        --set ПОЛЕ=ЗНАЧЕНИЕ      заполняет поле данных, как для render; поля без
                                 значения печатаются без заполнителя
  kardolan-cli print --list-sheets
      Выводит листы этикеток и открыток для --sheet-type: готовые и свои.
  kardolan-cli print --calibration-page (--pdf OUT.pdf | --printer NAME)
                     [--paper a4|letter | --sheet-type NAME] [--copies N]
      Печатает калибровочную страницу: сетку, линейки и две опорные линии в
      20 мм от краёв, без сдвига принтера. Разность 20 мм и измеренного
      расстояния до линии и есть сдвиг для --offset и окна печати.
  kardolan-cli log import FILE [--db LOG.sqlite] [--encoding utf-8|cp1251|latin1]
      Добавляет связи из журнала ADIF (.adi), ADX (.adx) или CSV в журнал
      связей (по умолчанию log.sqlite в папке настроек дизайнера). Связи,
      которые в журнале уже есть, сливаются; повреждённые записи
      перечисляются и пропускаются.
  kardolan-cli log export [--db LOG.sqlite] OUT.adi [--since ГГГГ-ММ-ДД]
      Записывает журнал или связи, изменённые с этой даты, в ADIF 3.
  kardolan-cli merge CARD LOG (--pdf OUT.pdf | --printer NAME) [параметры]
      Печатает заполненные карточки для связей LOG (.adi, .adx, .csv или база
      журнала): связи с одной станцией — на одной карточке.
        --status БУКВЫ           значения QSL_SENT для печати (по умолчанию RQ);
                                 &quot;-&quot; добавляет связи без статуса, Y — повторная
                                 печать отправленных
        --from ДАТА --to ДАТА    даты связей (ГГГГ-ММ-ДД)
        --band B --mode M --call ШАБЛОН (* и ?) --route B|D|M|E
        --per-card N             наибольшее число связей на карточке (по
                                 умолчанию — сколько строк вмещает самое высокое
                                 группируемое поле данных)
        --order call|bureau      по позывному или, для бюро, по стране DXCC
                                 (префиксу)
        --encoding E             кодировка файла журнала, как для log import
        --set ПОЛЕ=ЗНАЧЕНИЕ      значение своей станции для поля данных, когда в
                                 связи его нет (например &quot;Моё имя=Иван&quot;)
        --mark-sent              отметить напечатанные связи как отправленные
                                 (база журнала)
        а также параметры листа, как у print: --paper, --landscape, --sheet,
        --margin, --gap, --gap-x, --gap-y, --center, --sheet-type, --fit-label,
        --start, --cut-marks, --offset, --copies, --duplex
  kardolan-cli convert IN OUT [--old-format] [--back ФАЙЛ]
      Записывает карточку заново (версия 1024 или 768 с --old-format): упакованным
      проектом (с оборотной стороной, если она есть), если OUT оканчивается на
      .qslproj, иначе файлом карточки (только лицевая сторона). --back делает
      оборотной стороной проекта карточку из ФАЙЛ (его лицевую сторону).

Коды выхода: 0 — готово; 1 — файл не удалось прочитать или записать либо
принтер не принял задание (причина выводится); 2 — неверные аргументы.
</source>
        <translation>Usage:
  kardolan-cli [--lang ru|en] COMMAND ...
      The language of the messages: ru (Russian) or en (English); without
      --lang, the interface language chosen in the designer.
  kardolan-cli info FILE
      Prints the card as JSON (sizes at 100 % on this screen); &quot;sides&quot;: 2
      and &quot;back&quot; for a project with a back.
      FILE is a project (.qslproj, .qslx) or an unpacked card file.
  kardolan-cli render FILE OUT [--zoom N | --dpi D | --size S] [--side front|back]
                    [--bleed MM] [--crop-marks] [--set FIELD=VALUE ...]
      Draws the card into a picture; the extension of OUT gives the format:
      .bmp, .jpg, .png, .gif (pixels), .emf, .pdf, .svg (vector: the card&apos;s
      size in mm, text stays text). Pixel pictures are drawn at zoom N (1..5)
      or with D dots per inch (for printing: 300, 600; 50..1200); --size
      fits the card into a square of S × S pixels (16..2048, for thumbnails).
      --set fills the data field FIELD (letter case does not matter) with
      VALUE; &quot;\n&quot; in the value starts a new line. --side back draws the back
      of a two-sided project.
        --bleed MM               PDF for the print shop: the background and what
                                 touches the edge run on beyond the trim by MM mm
                                 (0 to 20, 3 by default); the PDF has a TrimBox
                                 and a BleedBox
        --crop-marks             PDF for the print shop with crop marks outside
                                 the bleed
  kardolan-cli print FILE (--pdf OUT.pdf | --printer NAME) [options]
      Prints the card through the print manager without a window; for a
      project with a back, both sides of every card.
        --paper card|a4|letter   the page: the card&apos;s size (default) or a sheet
        --landscape              a landscape sheet (a4 or letter)
        --sheet                  as many cards as fit on an a4 or letter sheet
                                 (by default one per page)
        --margin MM --gap MM     the sheet&apos;s margins and the gap between cards,
                                 0 to 500 (10 and 0 by default)
        --gap-x MM --gap-y MM    the gaps between the columns and between the rows
        --center                 cards in the centre of the page (on a4 or letter)
        --sheet-type NAME        a sheet of labels or postcards: it sets the paper
                                 and the places of the cards (instead of --paper,
                                 --sheet, --margin, --gap, --center); the list:
                                 print --list-sheets
        --fit-label              fits a card of another size to the label,
                                 keeping its proportions (with --sheet-type)
        --start N                the place of the first card on the first sheet
                                 (with --sheet or --sheet-type)
        --cut-marks              cut marks at the corners of the cards (on an a4
                                 or letter sheet)
        --offset X,Y             the printer offset in mm, each -50 to 50 (by
                                 default the one remembered for this printer)
        --copies N               copies, 1 to 9999
        --duplex long|short|passes  two-sided printing: the printer flips the
                                 sheet on the long (default) or the short edge,
                                 or two passes: all the fronts first, then the
                                 backs on the turned-over stack
        --set FIELD=VALUE        fills a data field as for render; fields without
                                 a value are printed without a placeholder
  kardolan-cli print --list-sheets
      Lists the sheets of labels and postcards for --sheet-type: the built-in
      ones and your own.
  kardolan-cli print --calibration-page (--pdf OUT.pdf | --printer NAME)
                     [--paper a4|letter | --sheet-type NAME] [--copies N]
      Prints the calibration page: a grid, rulers and two reference lines
      20 mm from the edges, without the printer offset. 20 mm minus the
      measured distance to a line is the offset for --offset and the print
      window.
  kardolan-cli log import FILE [--db LOG.sqlite] [--encoding utf-8|cp1251|latin1]
      Adds the QSOs of an ADIF (.adi), ADX (.adx) or CSV log to the QSO log
      (by default log.sqlite in the designer&apos;s settings folder). QSOs the
      log already holds are merged; damaged records are listed and skipped.
  kardolan-cli log export [--db LOG.sqlite] OUT.adi [--since YYYY-MM-DD]
      Writes the log, or the QSOs changed since that date, as ADIF 3.
  kardolan-cli merge CARD LOG (--pdf OUT.pdf | --printer NAME) [options]
      Prints filled-in cards for the QSOs of LOG (.adi, .adx, .csv or a log
      database): the QSOs with one station on one card.
        --status LETTERS         QSL_SENT values to print (RQ by default);
                                 &quot;-&quot; adds QSOs without a status, Y reprints
                                 the ones sent
        --from DATE --to DATE    the dates of the QSOs (YYYY-MM-DD)
        --band B --mode M --call PATTERN (* and ?) --route B|D|M|E
        --per-card N             the most QSOs on one card (by default as many
                                 rows as the tallest grouped data field holds)
        --order call|bureau      by call sign or, for the bureau, by DXCC
                                 entity (prefix)
        --encoding E             the encoding of the log file, as for log import
        --set FIELD=VALUE        your station&apos;s value for a data field when the
                                 QSO has none (for example &quot;QSL - via=UA3ABC&quot;)
        --mark-sent              marks the printed QSOs as sent (log database)
        and the sheet options, as for print: --paper, --landscape, --sheet,
        --margin, --gap, --gap-x, --gap-y, --center, --sheet-type, --fit-label,
        --start, --cut-marks, --offset, --copies, --duplex
  kardolan-cli convert IN OUT [--old-format] [--back FILE]
      Writes the card anew (version 1024, or 768 with --old-format): as a
      packed project (with its back, if it has one) when OUT ends in
      .qslproj, otherwise as a card file (the front only). --back makes the
      card of FILE (its front) the back of the project.

Exit codes: 0 done; 1 a file could not be read or written, or the printer
did not accept the job (the reason is printed); 2 wrong arguments.
</translation>
    </message>
    <message>
        <source>render: укажите FILE и OUT.</source>
        <translation>render: give FILE and OUT.</translation>
    </message>
    <message>
        <source>OUT должен оканчиваться на .bmp, .emf, .jpg, .png, .gif, .pdf или .svg.</source>
        <translation>OUT must end in .bmp, .emf, .jpg, .png, .gif, .pdf or .svg.</translation>
    </message>
    <message>
        <source>--zoom принимает целое число от 1 до 5.</source>
        <translation>--zoom takes a whole number from 1 to 5.</translation>
    </message>
    <message>
        <source>--dpi принимает целое число от 50 до 1200.</source>
        <translation>--dpi takes a whole number from 50 to 1200.</translation>
    </message>
    <message>
        <source>--size принимает целое число от 16 до 2048.</source>
        <translation>--size takes a whole number from 16 to 2048.</translation>
    </message>
    <message>
        <source>--set принимает ПОЛЕ=ЗНАЧЕНИЕ, а не «%1».</source>
        <translation>--set takes FIELD=VALUE, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--side принимает front или back, а не «%1».</source>
        <translation>--side takes front or back, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--bleed принимает число миллиметров от 0 до 20, а не «%1».</source>
        <translation>--bleed takes a number of millimetres from 0 to 20, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--zoom, --dpi и --size нельзя указывать вместе.</source>
        <translation>--zoom, --dpi and --size cannot be given together.</translation>
    </message>
    <message>
        <source>--zoom, --dpi и --size действуют только для .bmp, .jpg, .png и .gif.</source>
        <translation>--zoom, --dpi and --size apply only to .bmp, .jpg, .png and .gif.</translation>
    </message>
    <message>
        <source>--bleed и --crop-marks действуют только для .pdf.</source>
        <translation>--bleed and --crop-marks apply only to .pdf.</translation>
    </message>
    <message>
        <source>У карточки нет оборотной стороны.</source>
        <translation>The card has no back.</translation>
    </message>
    <message>
        <source>Нет поля данных с именем «%1».</source>
        <translation>There is no data field named &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Рисунок %1 × %2 точек не будет создан: рисунок может иметь не более %3 млн точек, как и рисунки, которые читает карточка. Уменьшите масштаб (--zoom) или разрешение (--dpi).</source>
        <translation>A picture of %1 × %2 pixels will not be made: a picture may have at most %3 million pixels, like the pictures a card reads. Lower the zoom (--zoom) or the resolution (--dpi).</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>свой: %1</source>
        <translation>own: %1</translation>
    </message>
    <message>
        <source>--list-sheets не принимает других параметров.</source>
        <translation>--list-sheets takes no other options.</translation>
    </message>
    <message>
        <source>print: не указан FILE — файл карточки или проекта, он идёт первым.</source>
        <translation>print: no FILE given — the card or project file, which comes first.</translation>
    </message>
    <message>
        <source>--set заполняет карточку, а калибровочная страница печатается без неё.</source>
        <translation>--set fills in a card, but the calibration page is printed without one.</translation>
    </message>
    <message>
        <source>convert принимает IN OUT [--old-format] [--back ФАЙЛ].</source>
        <translation>convert takes IN OUT [--old-format] [--back FILE].</translation>
    </message>
    <message>
        <source>--lang принимает ru или en, а не «%1».</source>
        <translation>--lang takes ru or en, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>info принимает один FILE.</source>
        <translation>info takes one FILE.</translation>
    </message>
    <message>
        <source>Неизвестная команда: %1</source>
        <translation>Unknown command: %1</translation>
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
    <name>TPrintOptions</name>
    <message>
        <source>%1: не указано значение.</source>
        <translation>%1: no value given.</translation>
    </message>
    <message>
        <source>--offset принимает X,Y в миллиметрах, каждое от −%1 до %1, а не «%2».</source>
        <translation>--offset takes X,Y in millimetres, each from −%1 to %1, not &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>--paper принимает card, a4 или letter, а не «%1».</source>
        <translation>--paper takes card, a4 or letter, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--sheet-type: нет листа «%1». Список листов выводит kardolan-cli print --list-sheets.%2</source>
        <translation>--sheet-type: there is no sheet &quot;%1&quot;. kardolan-cli print --list-sheets lists the sheets.%2</translation>
    </message>
    <message>
        <source>--duplex принимает long, short или passes, а не «%1».</source>
        <translation>--duplex takes long, short or passes, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 принимает число миллиметров от 0 до %2, а не «%3».</source>
        <translation>%1 takes a number of millimetres from 0 to %2, not &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>%1 принимает целое число от 1 до %2, а не «%3».</source>
        <translation>%1 takes a whole number from 1 to %2, not &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>%1: укажите --pdf OUT.pdf или --printer NAME.</source>
        <translation>%1: give --pdf OUT.pdf or --printer NAME.</translation>
    </message>
    <message>
        <source>%1 не действует вместе с --sheet-type: лист этикеток сам задаёт бумагу и места карточек.</source>
        <translation>%1 does not apply with --sheet-type: the label sheet itself sets the paper and the places of the cards.</translation>
    </message>
    <message>
        <source>--fit-label вписывает карточку в этикетку и действует только вместе с --sheet-type.</source>
        <translation>--fit-label fits the card to the label and applies only with --sheet-type.</translation>
    </message>
    <message>
        <source>--start выбирает место на листе и действует только вместе с --sheet.</source>
        <translation>--start chooses a place on the sheet and applies only with --sheet.</translation>
    </message>
    <message>
        <source>%1 действует только на листе (--paper a4 или letter): страница по размеру карточки держит одну карточку.</source>
        <translation>%1 applies only to a sheet (--paper a4 or letter): a page of the card&apos;s size holds one card.</translation>
    </message>
    <message>
        <source>--cut-marks действуют только на листе (--paper a4 или letter): у страницы по размеру карточки нет места для меток.</source>
        <translation>--cut-marks apply only to a sheet (--paper a4 or letter): a page of the card&apos;s size has no room for the marks.</translation>
    </message>
    <message>
        <source>--margin %1: поля шире листа %2 (%3 × %4 мм), карточке не остаётся места.</source>
        <translation>--margin %1: the margins are wider than the %2 sheet (%3 × %4 mm), no room is left for the card.</translation>
    </message>
    <message>
        <source>--duplex действует только для карточки с оборотной стороной, а у этой её нет.</source>
        <translation>--duplex applies only to a card with a back, and this one has none.</translation>
    </message>
</context>
</TS>
