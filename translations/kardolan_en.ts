<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>DialogButtons</name>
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
    <name>KardolanApp</name>
    <message>
        <source>Неизвестный язык интерфейса «%1» в параметре --lang: допустимы ru и en. Программа запущена на русском языке.</source>
        <translation>Unknown interface language &quot;%1&quot; in the --lang option: ru and en are allowed. The program has started in Russian.</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Визуальный конструктор QSL-карточек и наклеек.</source>
        <translation>Visual designer of QSL cards and stickers.</translation>
    </message>
    <message>
        <source>Версия Tervani API:</source>
        <translation>Tervani API version:</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TDescriptionPanel</name>
    <message>
        <source>Закрыть панель</source>
        <translation>Close the panel</translation>
    </message>
</context>
<context>
    <name>TImageOptionsForm</name>
    <message>
        <source>Рисунок</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Выбрать рисунок из коллекции</source>
        <translation>Choose a picture from the collection</translation>
    </message>
    <message>
        <source>Выбрать регион рисунка</source>
        <translation>Choose a region of the picture</translation>
    </message>
    <message>
        <source>Авторазмер</source>
        <translation>Auto size</translation>
    </message>
    <message>
        <source>Вписать в размер</source>
        <translation>Fit to size</translation>
    </message>
    <message>
        <source>Прозрачность</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Выравнивание</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Слева</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Справа</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>По центру</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Сверху</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Снизу</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>По гор.:</source>
        <translation>Horiz.:</translation>
    </message>
    <message>
        <source>По верт.:</source>
        <translation>Vert.:</translation>
    </message>
    <message>
        <source>Цвета и линии</source>
        <translation>Colours and lines</translation>
    </message>
    <message>
        <source>Рамка</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Цвет:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>Толщина:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Стиль:</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>Скругление углов:</source>
        <translation>Corner rounding:</translation>
    </message>
</context>
<context>
    <name>TLineOptionsForm</name>
    <message>
        <source>Цвета и линии</source>
        <translation>Colours and lines</translation>
    </message>
    <message>
        <source>Линия</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Цвет:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>Стиль:</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>Толщина:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Скругление углов:</source>
        <translation>Corner rounding:</translation>
    </message>
</context>
<context>
    <name>TLogCsvForm</name>
    <message>
        <source>Запятая ( , )</source>
        <translation>Comma ( , )</translation>
    </message>
    <message>
        <source>Точка с запятой ( ; )</source>
        <translation>Semicolon ( ; )</translation>
    </message>
    <message>
        <source>Табуляция</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Столбцы файла CSV</source>
        <translation>CSV file columns</translation>
    </message>
    <message>
        <source>Укажите, какое поле журнала содержит каждый столбец. Нужны хотя бы позывной (CALL) и дата (QSO_DATE). Выбор запоминается для файлов с такой же первой строкой.</source>
        <translation>Choose the log field each column holds. At least the call sign (CALL) and the date (QSO_DATE) are needed. The choice is remembered for files with the same first row.</translation>
    </message>
    <message>
        <source>&amp;Разделитель:</source>
        <translation>&amp;Separator:</translation>
    </message>
    <message>
        <source>Первая строка - &amp;заголовки столбцов</source>
        <translation>First row holds column &amp;headings</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>(пропустить)</source>
        <translation>(skip)</translation>
    </message>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Выберите столбец с позывным (CALL) и столбец с датой (QSO_DATE).</source>
        <translation>Choose the column with the call sign (CALL) and the column with the date (QSO_DATE).</translation>
    </message>
</context>
<context>
    <name>TLogImportForm</name>
    <message>
        <source>Импорт журнала</source>
        <translation>Import log</translation>
    </message>
    <message>
        <source>Обзор...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>&amp;Файл журнала (ADIF, ADX, CSV):</source>
        <translation>Log &amp;file (ADIF, ADX, CSV):</translation>
    </message>
    <message>
        <source>Определить по файлу</source>
        <translation>Detect from the file</translation>
    </message>
    <message>
        <source>&amp;Кодировка:</source>
        <translation>&amp;Encoding:</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Файл журнала не найден: %1</source>
        <translation>Log file not found: %1</translation>
    </message>
    <message>
        <source>Журналы (*.adi *.adif *.adx *.csv *.ADI *.ADIF *.ADX *.CSV);;Все файлы (*)</source>
        <translation>Logs (*.adi *.adif *.adx *.csv *.ADI *.ADIF *.ADX *.CSV);;All files (*)</translation>
    </message>
</context>
<context>
    <name>TLogMappingForm</name>
    <message>
        <source>Поля карточки и профиль станции</source>
        <translation>Card fields and station profile</translation>
    </message>
    <message>
        <source>Для каждого поля карточки: поля журнала (ADIF), из которых берётся значение (первое непустое), и своё значение, если в журнале его нет.</source>
        <translation>For each card field: the log fields (ADIF) its value is taken from (the first one that is not empty), and your own value for when the log has none.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Поле карточки&lt;/b&gt;</source>
        <translation>&lt;b&gt;Card field&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Поля журнала&lt;/b&gt;</source>
        <translation>&lt;b&gt;Log fields&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Профиль станции&lt;/b&gt;</source>
        <translation>&lt;b&gt;Station profile&lt;/b&gt;</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TLogPrintForm</name>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Печать карточек</source>
        <translation>Print cards</translation>
    </message>
    <message>
        <source>Статус отправки QSL</source>
        <translation>QSL sent status</translation>
    </message>
    <message>
        <source>&amp;R - запрошена</source>
        <translation>&amp;R - requested</translation>
    </message>
    <message>
        <source>&amp;Q - в очереди</source>
        <translation>&amp;Q - queued</translation>
    </message>
    <message>
        <source>&amp;Y - уже отправлена (повторно)</source>
        <translation>&amp;Y - already sent (reprint)</translation>
    </message>
    <message>
        <source>&amp;N - не отправлять</source>
        <translation>&amp;N - do not send</translation>
    </message>
    <message>
        <source>&amp;I - не учитывать</source>
        <translation>&amp;I - ignore</translation>
    </message>
    <message>
        <source>&amp;Без статуса</source>
        <translation>No s&amp;tatus</translation>
    </message>
    <message>
        <source>&amp;с</source>
        <translation>&amp;from</translation>
    </message>
    <message>
        <source>п&amp;о</source>
        <translation>t&amp;o</translation>
    </message>
    <message>
        <source>Дата QSO:</source>
        <translation>QSO date:</translation>
    </message>
    <message>
        <source>&amp;Диапазон:</source>
        <translation>&amp;Band:</translation>
    </message>
    <message>
        <source>&amp;Вид:</source>
        <translation>&amp;Mode:</translation>
    </message>
    <message>
        <source>например, UA3* или DL?ABC</source>
        <translation>e.g. UA3* or DL?ABC</translation>
    </message>
    <message>
        <source>По&amp;зывной:</source>
        <translation>&amp;Call sign:</translation>
    </message>
    <message>
        <source>B - через бюро</source>
        <translation>B - via the bureau</translation>
    </message>
    <message>
        <source>D - напрямую</source>
        <translation>D - direct</translation>
    </message>
    <message>
        <source>M - через менеджера</source>
        <translation>M - via a QSL manager</translation>
    </message>
    <message>
        <source>E - электронная</source>
        <translation>E - electronic</translation>
    </message>
    <message>
        <source>&amp;Маршрут:</source>
        <translation>Ro&amp;ute:</translation>
    </message>
    <message>
        <source>QSO на &amp;карточке:</source>
        <translation>QSOs per c&amp;ard:</translation>
    </message>
    <message>
        <source>По позывному</source>
        <translation>By call sign</translation>
    </message>
    <message>
        <source>Для бюро (по странам, затем позывному)</source>
        <translation>For the bureau (by country, then call sign)</translation>
    </message>
    <message>
        <source>Пор&amp;ядок:</source>
        <translation>Or&amp;der:</translation>
    </message>
    <message>
        <source>Карточка</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>Позывной</source>
        <translation>Call sign</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Диапазон</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Маршрут</source>
        <translation>Route</translation>
    </message>
    <message>
        <source>Статус</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>&amp;Печать...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Выбрано QSO: %1, карточек: %2</source>
        <translation>QSOs selected: %1, cards: %2</translation>
    </message>
</context>
<context>
    <name>TLogoForm</name>
    <message>
        <source>Визуальный конструктор QSL - карточек</source>
        <translation>Visual designer of QSL cards</translation>
    </message>
    <message>
        <source>и наклеек</source>
        <translation>and stickers</translation>
    </message>
    <message>
        <source>Версия 3</source>
        <translation>Version 3</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Создать новый проект</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <source>Создать новый проект QSL-карточки или наклейки.</source>
        <translation>Create a new QSL card or sticker project.</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Open a project</translation>
    </message>
    <message>
        <source>Открыть существующий проект.</source>
        <translation>Open an existing project.</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Save the project</translation>
    </message>
    <message>
        <source>Сохранить текущий проект.</source>
        <translation>Save the current project.</translation>
    </message>
    <message>
        <source>Сохранить под другим именем</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Сохранить проект под другим именем или в другом месте.</source>
        <translation>Save the project under another name or in another place.</translation>
    </message>
    <message>
        <source>Сохранить в виде рисунка</source>
        <translation>Save as a picture</translation>
    </message>
    <message>
        <source>Экспортировать в графический файл.</source>
        <translation>Export to an image file.</translation>
    </message>
    <message>
        <source>Сохранить в старом формате</source>
        <translation>Save in the old format</translation>
    </message>
    <message>
        <source>Сохранить проект в формате, который читают прежние версии программы.</source>
        <translation>Save the project in the format earlier versions of the program read.</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Очистить список файлов</source>
        <translation>Clear the file list</translation>
    </message>
    <message>
        <source>Свойства макета</source>
        <translation>Layout properties</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Вставить компонент из буфера обмена.</source>
        <translation>Paste a component from the clipboard.</translation>
    </message>
    <message>
        <source>Главная/Буфер обмена</source>
        <translation>Home/Clipboard</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Копировать выделенный компонент в буфер обмена.</source>
        <translation>Copy the selected component to the clipboard.</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Вырезать выделенный компонент в буфер обмена.</source>
        <translation>Cut the selected component to the clipboard.</translation>
    </message>
    <message>
        <source>Курсор</source>
        <translation>Pointer</translation>
    </message>
    <message>
        <source>Курсор. Служит для выделения компонентов, их перемещения.</source>
        <translation>Pointer. Selects components and moves them.</translation>
    </message>
    <message>
        <source>Главная/Компоненты</source>
        <translation>Home/Components</translation>
    </message>
    <message>
        <source>Текстовый компонент</source>
        <translation>Text component</translation>
    </message>
    <message>
        <source>Текстовый компонент.
Позволяет выводить любой текст.</source>
        <translation>Text component.
Shows any text.</translation>
    </message>
    <message>
        <source>Компонент вывода данных</source>
        <translation>Data field component</translation>
    </message>
    <message>
        <source>Компонент вывода данных.
Выводит выбранные данные (позывной, рапорт и т.д.) на печать при печати заполненной QSL-карточки (наклейки).</source>
        <translation>Data field component.
Prints the chosen QSO data (call sign, RST report and so on) when a filled-in QSL card (sticker) is printed.</translation>
    </message>
    <message>
        <source>Горизонтальная линия</source>
        <translation>Horizontal line</translation>
    </message>
    <message>
        <source>Горизонтальная линия.</source>
        <translation>Horizontal line.</translation>
    </message>
    <message>
        <source>Вертикальная линия</source>
        <translation>Vertical line</translation>
    </message>
    <message>
        <source>Вертикальная линия.</source>
        <translation>Vertical line.</translation>
    </message>
    <message>
        <source>Прямоугольник</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Прямоугольник.</source>
        <translation>Rectangle.</translation>
    </message>
    <message>
        <source>Изображение</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Компонент позволяет выводить изображения, фото, картинки (клипарты).</source>
        <translation>Shows images, photos and pictures (clipart).</translation>
    </message>
    <message>
        <source>Элипс</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Элипс, окружность.</source>
        <translation>Ellipse, circle.</translation>
    </message>
    <message>
        <source>Свойства</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Установить свойства (цвет, текст, изображение и др.) выделенного компонента.</source>
        <translation>Set the properties (colour, text, image and more) of the selected component.</translation>
    </message>
    <message>
        <source>Главная/Действия с компонентами</source>
        <translation>Home/Arrange</translation>
    </message>
    <message>
        <source>Переместить на передний план</source>
        <translation>Bring to front</translation>
    </message>
    <message>
        <source>Переместить выделенный компонент на передний план.</source>
        <translation>Bring the selected component to the front.</translation>
    </message>
    <message>
        <source>Переместить на задний план</source>
        <translation>Send to back</translation>
    </message>
    <message>
        <source>Переместить выделенный компонент на задний план.</source>
        <translation>Send the selected component to the back.</translation>
    </message>
    <message>
        <source>Выровнять по сетке</source>
        <translation>Align to grid</translation>
    </message>
    <message>
        <source>Выровнять выделенные компоненты по сетке.</source>
        <translation>Align the selected components to the grid.</translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Выделить все компоненты.</source>
        <translation>Select all components.</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить выделенный компонент или группу выделенных компонентов.</source>
        <translation>Delete the selected component or group of selected components.</translation>
    </message>
    <message>
        <source>Добавить в репозиторий</source>
        <translation>Add to repository</translation>
    </message>
    <message>
        <source>Переместить в репозиторий</source>
        <translation>Move to repository</translation>
    </message>
    <message>
        <source>Лицевая сторона</source>
        <translation>Front side</translation>
    </message>
    <message>
        <source>Показать лицевую сторону карточки.</source>
        <translation>Show the front side of the card.</translation>
    </message>
    <message>
        <source>Главная/Стороны</source>
        <translation>Home/Sides</translation>
    </message>
    <message>
        <source>Оборотная сторона</source>
        <translation>Back side</translation>
    </message>
    <message>
        <source>Показать оборотную сторону карточки. У проекта без неё оборотная сторона того же размера добавляется.</source>
        <translation>Show the back side of the card. A project without one gets a back side of the same size.</translation>
    </message>
    <message>
        <source>Удалить оборотную сторону</source>
        <translation>Remove the back side</translation>
    </message>
    <message>
        <source>Сделать карточку односторонней: оборотная сторона удаляется (это можно отменить).</source>
        <translation>Make the card single-sided: the back side is removed (this can be undone).</translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Увеличить масштаб (+)</source>
        <translation>Zoom in (+)</translation>
    </message>
    <message>
        <source>Главная/Масштаб</source>
        <translation>Home/Zoom</translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Уменьшить масштаб (-)</source>
        <translation>Zoom out (-)</translation>
    </message>
    <message>
        <source>Выравнивать по сетке</source>
        <translation>Snap to grid</translation>
    </message>
    <message>
        <source>Выравнивать компоненты по сетке при их перемещении, изменении размеров или добавлении нового компонента.</source>
        <translation>Snap components to the grid when they are moved, resized or added.</translation>
    </message>
    <message>
        <source>Главная/Сетка</source>
        <translation>Home/Grid</translation>
    </message>
    <message>
        <source>Показать сетку</source>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>Показать сетку.</source>
        <translation>Show the grid.</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Выберите желаемый размер сетки.</source>
        <translation>Choose the grid size.</translation>
    </message>
    <message>
        <source>Открыть журнал...</source>
        <translation>Open log...</translation>
    </message>
    <message>
        <source>Открыть другой журнал QSO.</source>
        <translation>Open another QSO log.</translation>
    </message>
    <message>
        <source>Журнал/Журнал</source>
        <translation>Log/Log</translation>
    </message>
    <message>
        <source>Редактор журнала</source>
        <translation>Log editor</translation>
    </message>
    <message>
        <source>Просмотреть и исправить QSO журнала в таблице.</source>
        <translation>View and correct the QSOs of the log in a table.</translation>
    </message>
    <message>
        <source>Импорт...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Добавить в журнал QSO из файла ADIF, ADX или CSV.</source>
        <translation>Add QSOs to the log from an ADIF, ADX or CSV file.</translation>
    </message>
    <message>
        <source>Журнал/Обмен</source>
        <translation>Log/Exchange</translation>
    </message>
    <message>
        <source>Экспорт ADIF...</source>
        <translation>Export ADIF...</translation>
    </message>
    <message>
        <source>Записать журнал в файл ADIF.</source>
        <translation>Write the log to an ADIF file.</translation>
    </message>
    <message>
        <source>Печать карточек...</source>
        <translation>Print cards...</translation>
    </message>
    <message>
        <source>Напечатать заполненные карточки (наклейки) для выбранных QSO журнала.</source>
        <translation>Print filled-in cards (stickers) for the selected QSOs of the log.</translation>
    </message>
    <message>
        <source>Журнал/Печать</source>
        <translation>Log/Print</translation>
    </message>
    <message>
        <source>Поля и профиль станции...</source>
        <translation>Fields and station profile...</translation>
    </message>
    <message>
        <source>Какие поля журнала выводятся в поля карточки, и свои значения для полей, которых в журнале нет.</source>
        <translation>Which log fields fill which card fields, and your own values for fields the log does not have.</translation>
    </message>
    <message>
        <source>QSO на карточке</source>
        <translation>QSO on the card</translation>
    </message>
    <message>
        <source>Показать на карточке данные QSO журнала вместо названий полей, чтобы проверить, как они поместятся. В проект это не сохраняется.</source>
        <translation>Show QSO data from the log on the card instead of the field names, to check how it fits. This is not saved in the project.</translation>
    </message>
    <message>
        <source>Журнал/Просмотр</source>
        <translation>Log/Preview</translation>
    </message>
    <message>
        <source>Предыдущая</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Показать QSO предыдущей карточки.</source>
        <translation>Show the QSO of the previous card.</translation>
    </message>
    <message>
        <source>Следующая</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Показать QSO следующей карточки.</source>
        <translation>Show the QSO of the next card.</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Отменить действие.</source>
        <translation>Undo the last action.</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Повторить действие.</source>
        <translation>Redo the action.</translation>
    </message>
    <message>
        <source>Линейка</source>
        <translation>Ruler</translation>
    </message>
    <message>
        <source>Показать или скрыть линейки.</source>
        <translation>Show or hide the rulers.</translation>
    </message>
    <message>
        <source>Настройки/Вид</source>
        <translation>Settings/View</translation>
    </message>
    <message>
        <source>Справочная панель</source>
        <translation>Help panel</translation>
    </message>
    <message>
        <source>Показать или скрыть справочную панель.</source>
        <translation>Show or hide the help panel.</translation>
    </message>
    <message>
        <source>Репозиторий</source>
        <translation>Repository</translation>
    </message>
    <message>
        <source>Показать или скрыть панель репозитория компонентов.</source>
        <translation>Show or hide the component repository panel.</translation>
    </message>
    <message>
        <source>Цвет сетки</source>
        <translation>Grid colour</translation>
    </message>
    <message>
        <source>Выбрать желаемый цвет сетки.</source>
        <translation>Choose the grid colour.</translation>
    </message>
    <message>
        <source>Настройки/Сетка</source>
        <translation>Settings/Grid</translation>
    </message>
    <message>
        <source>Стиль сетки</source>
        <translation>Grid style</translation>
    </message>
    <message>
        <source>Выбрать желаемый стиль рисования сетки.</source>
        <translation>Choose how the grid is drawn.</translation>
    </message>
    <message>
        <source>Автоматическое отображение свойств</source>
        <translation>Show properties automatically</translation>
    </message>
    <message>
        <source>После добавления нового компонента на карточку (наклейку) будет автоматически открыто диалоговое окно настройки его свойств.</source>
        <translation>After a new component is added to the card (sticker), its properties dialog opens automatically.</translation>
    </message>
    <message>
        <source>Настройки/Опции</source>
        <translation>Settings/Options</translation>
    </message>
    <message>
        <source>При запуске создавать новый проект</source>
        <translation>Create a new project at start-up</translation>
    </message>
    <message>
        <source>При запуске приложения будет создан новый (пустой) проект.</source>
        <translation>A new (empty) project is created when the program starts.</translation>
    </message>
    <message>
        <source>Оптимизация используемой памяти</source>
        <translation>Optimise memory use</translation>
    </message>
    <message>
        <source>Включение данной опции позволяет значительно экономить расходуемую память вашего комьютера.</source>
        <translation>With this option on, the program uses considerably less of your computer&apos;s memory.</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>Выбрать язык интерфейса программы. Новый язык действует со следующего запуска.</source>
        <translation>Choose the language of the program&apos;s interface. The new language takes effect at the next start.</translation>
    </message>
    <message>
        <source>Настройки/Язык</source>
        <translation>Settings/Language</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Справка/Справка</source>
        <translation>Help/Help</translation>
    </message>
    <message>
        <source>Вызов справки</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Проверить обновления</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Самая мелкая</source>
        <translation>Finest</translation>
    </message>
    <message>
        <source>Мелкая</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Крупная</source>
        <translation>Coarse</translation>
    </message>
    <message>
        <source>Точки</source>
        <translation>Dots</translation>
    </message>
    <message>
        <source>Линии</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Язык интерфейса будет изменён при следующем запуске программы.</source>
        <translation>The interface language will change the next time the program starts.</translation>
    </message>
    <message>
        <source>Кнопка &quot;%1&quot;</source>
        <translation>&quot;%1&quot; button</translation>
    </message>
    <message>
        <source>Новый...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>Открыть...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Сохранить...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Варианты сохранения</source>
        <translation>Save options</translation>
    </message>
    <message>
        <source>Ранее открытые файлы</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Файловая ошибка</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>Щёлкните здесь для вывода списка возможных действий с проектом, включая открытие, сохранение и печать.</source>
        <translation>Click here for a list of what you can do with the project, including opening, saving and printing.</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>F2 - свойства</source>
        <translation>F2 - properties</translation>
    </message>
    <message>
        <source>Не удалось сохранить конфигурацию.</source>
        <translation>The settings could not be saved.</translation>
    </message>
    <message>
        <source>Очистить список ранее открытых проектов?</source>
        <translation>Clear the list of recently opened projects?</translation>
    </message>
    <message>
        <source>Слева: %1; Сверху: %2; Ширина: %3; Высота: %4</source>
        <translation>Left: %1; Top: %2; Width: %3; Height: %4</translation>
    </message>
    <message>
        <source>Переместите указатель мыши в нужное место макета карточки (наклейки). Нажмите левую кнопку мыши и не отпуская её двигайте указатель мыши вниз и влево, вычерчивая тем самым прямоугольник нужного размера. Отпустите левую кнопку мыши - новый компонент будет создан. Правая кнопка - отмена.</source>
        <translation>Move the mouse pointer to the place you want on the card (sticker) layout. Press the left mouse button and, holding it down, drag the pointer diagonally to draw a rectangle of the size you need. Release the left button and the new component is created. The right button cancels.</translation>
    </message>
    <message>
        <source>X = %1мм; Y = %2мм;</source>
        <translation>X = %1 mm; Y = %2 mm;</translation>
    </message>
    <message>
        <source>Проекты QSL - карточек (*.qslproj *.qslx)</source>
        <translation>QSL card projects (*.qslproj *.qslx)</translation>
    </message>
    <message>
        <source>Проекты QSL - карточек (*.qslproj)</source>
        <translation>QSL card projects (*.qslproj)</translation>
    </message>
    <message>
        <source>Сохранить проект?</source>
        <translation>Save the project?</translation>
    </message>
    <message>
        <source>Файл не найден.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>%1
Не удалось сохранить проект.</source>
        <translation>%1
Could not save the project.</translation>
    </message>
    <message>
        <source>&amp;Разрешение:</source>
        <translation>&amp;Resolution:</translation>
    </message>
    <message>
        <source>Как на экране (%1 точек на дюйм)</source>
        <translation>As on the screen (%1 dpi)</translation>
    </message>
    <message>
        <source>300 точек на дюйм</source>
        <translation>300 dpi</translation>
    </message>
    <message>
        <source>600 точек на дюйм</source>
        <translation>600 dpi</translation>
    </message>
    <message>
        <source>&amp;Вылет за обрез:</source>
        <translation>&amp;Bleed:</translation>
    </message>
    <message>
        <source> мм</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>&amp;Метки обреза</source>
        <translation>&amp;Crop marks</translation>
    </message>
    <message>
        <source> (оборот)</source>
        <translation> (back)</translation>
    </message>
    <message>
        <source>Группа компонентов (%1)</source>
        <translation>Component group (%1)</translation>
    </message>
    <message>
        <source>Не удалось добавить в репозиторий. %1</source>
        <translation>Could not add to the repository. %1</translation>
    </message>
    <message>
        <source>Элемент репозитория нельзя поместить на карточку. %1</source>
        <translation>The repository item cannot be placed on the card. %1</translation>
    </message>
    <message>
        <source>Журналы QSO (*.sqlite *.db);;Все файлы (*)</source>
        <translation>QSO logs (*.sqlite *.db);;All files (*)</translation>
    </message>
    <message>
        <source>Файлы ADIF (*.adi)</source>
        <translation>ADIF files (*.adi)</translation>
    </message>
    <message>
        <source>Не удалось прочитать соответствие полей карточки и журнала из файла %1. Проверьте его в окне &quot;Поля и профиль станции...&quot;.</source>
        <translation>Could not read the mapping of card fields to log fields from the file %1. Check it in the &quot;Fields and station profile...&quot; window.</translation>
    </message>
    <message>
        <source>Не удалось сохранить соответствие полей: %1</source>
        <translation>Could not save the field mapping: %1</translation>
    </message>
    <message>
        <source>Журнал %1 не найден; открыт журнал по умолчанию.</source>
        <translation>Log %1 not found; the default log is open.</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1.</source>
        <translation>Could not create the folder %1.</translation>
    </message>
    <message>
        <source>Открыт журнал %1, QSO: %2.</source>
        <translation>Log %1 opened, QSOs: %2.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <source>Выбор столбцов не запомнен: %1</source>
        <translation>The choice of columns was not remembered: %1</translation>
    </message>
    <message>
        <source>Импорт %1...</source>
        <translation>Importing %1...</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Импорт журнала</source>
        <translation>Import log</translation>
    </message>
    <message>
        <source>Импорт завершён.
Добавлено: %1, объединено с уже записанными: %2, пропущено: %3 (кодировка %4).</source>
        <translation>Import finished.
Added: %1, merged with QSOs already in the log: %2, skipped: %3 (encoding %4).</translation>
    </message>
    <message>
        <source>
Запись %1: %2</source>
        <translation>
Record %1: %2</translation>
    </message>
    <message>
        <source>
...и ещё %1.</source>
        <translation>
...and %1 more.</translation>
    </message>
    <message>
        <source>Записано QSO: %1.</source>
        <translation>QSOs written: %1.</translation>
    </message>
    <message>
        <source>Не удалось прочитать журнал: %1</source>
        <translation>Could not read the log: %1</translation>
    </message>
    <message>
        <source>Карточки отправлены? Отметить %1 QSO как отправленные (QSL_SENT = Y)?</source>
        <translation>Have the cards been sent? Mark %1 QSOs as sent (QSL_SENT = Y)?</translation>
    </message>
    <message>
        <source>Карточки напечатаны, но журнал не отмечен: %1</source>
        <translation>The cards were printed, but the log was not marked: %1</translation>
    </message>
    <message>
        <source>В журнале нет QSO для показа на карточке: сначала импортируйте журнал.</source>
        <translation>The log has no QSOs to show on the card: import a log first.</translation>
    </message>
    <message>
        <source>Карточка %1 из %2: %3, QSO: %4. Данные журнала показаны только для просмотра.</source>
        <translation>Card %1 of %2: %3, QSOs: %4. The log data is shown for preview only.</translation>
    </message>
    <message>
        <source>Не удалось добавить в репозиторий. %1 Компоненты остались на карточке.</source>
        <translation>Could not add to the repository. %1 The components stay on the card.</translation>
    </message>
    <message>
        <source>Не удалось добавить в репозиторий. %1 Компонент остался на карточке.</source>
        <translation>Could not add to the repository. %1 The component stays on the card.</translation>
    </message>
</context>
<context>
    <name>TModelOptionsForm</name>
    <message>
        <source>Свойства макета</source>
        <translation>Layout properties</translation>
    </message>
    <message>
        <source>Основные</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Пользовательский размер</source>
        <translation>Custom size</translation>
    </message>
    <message>
        <source>Открытка (15х10 см)</source>
        <translation>Postcard (15x10 cm)</translation>
    </message>
    <message>
        <source>Рамка</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Размер макета:</source>
        <translation>Layout size:</translation>
    </message>
    <message>
        <source>Ширина, мм:</source>
        <translation>Width, mm:</translation>
    </message>
    <message>
        <source>Высота, мм:</source>
        <translation>Height, mm:</translation>
    </message>
    <message>
        <source>Цвет фона:</source>
        <translation>Background colour:</translation>
    </message>
    <message>
        <source>Фоновый рисунок</source>
        <translation>Background picture</translation>
    </message>
    <message>
        <source>Вписать в размер</source>
        <translation>Fit to size</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Свойства</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>&amp;ОК</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Отм&amp;ена</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Линия</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Пунктир 1</source>
        <translation>Dashed 1</translation>
    </message>
    <message>
        <source>Пунктир 2</source>
        <translation>Dashed 2</translation>
    </message>
    <message>
        <source>Заливка</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Сплошной</source>
        <translation>Solid</translation>
    </message>
    <message>
        <source>Градиент</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Горизонтальный</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Вертикальный</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Цвет 1:</source>
        <translation>Colour 1:</translation>
    </message>
    <message>
        <source>Стиль заливки:</source>
        <translation>Fill style:</translation>
    </message>
    <message>
        <source>Цвет 2:</source>
        <translation>Colour 2:</translation>
    </message>
    <message>
        <source>Тип градиента:</source>
        <translation>Gradient type:</translation>
    </message>
</context>
<context>
    <name>TPictureFrame</name>
    <message>
        <source>Файлы рисунков (*.png;*.pcx;*.gif;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|*.png;*.pcx;*.gif;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf|PCX - формат (*.pcx)|*.pcx|GIF - формат (*.gif)|*.gif|PNG - формат (*.png)|*.png|JPEG - формат (*.jpg;*.jpeg)|*.jpg;*.jpeg|Точечные рисунки (*.bmp)|*.bmp|TIFF - формат (*.tif;*.tiff)|*.tif;*.tiff|Иконки (*.ico)|*.ico|Метафайлы (*.emf;*.wmf)|*.emf;*.wmf</source>
        <translation>Picture files (*.png;*.pcx;*.gif;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|*.png;*.pcx;*.gif;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf|PCX format (*.pcx)|*.pcx|GIF format (*.gif)|*.gif|PNG format (*.png)|*.png|JPEG format (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|TIFF format (*.tif;*.tiff)|*.tif;*.tiff|Icons (*.ico)|*.ico|Metafiles (*.emf;*.wmf)|*.emf;*.wmf</translation>
    </message>
    <message>
        <source>Выбрать рисунок</source>
        <translation>Choose a picture</translation>
    </message>
    <message>
        <source>Удалить рисунок</source>
        <translation>Remove the picture</translation>
    </message>
    <message>
        <source>Вставить из буфера обмена</source>
        <translation>Paste from the clipboard</translation>
    </message>
    <message>
        <source>Картинки</source>
        <translation>Clipart</translation>
    </message>
    <message>
        <source>Регион</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Формат вставляемого рисунка не поддерживается приложением.</source>
        <translation>The format of the pasted picture is not supported.</translation>
    </message>
    <message>
        <source>Файл рисунка повреждён или имеет неизвестный формат.</source>
        <translation>The picture file is damaged or its format is unknown.</translation>
    </message>
</context>
<context>
    <name>TPictureRegionForm</name>
    <message>
        <source>Выберите при помощи прямоугольника нужный регион рисунка. При помощи мыши вы можете перемещять этот прямоугольник и изменять его размеры.</source>
        <translation>Select the region of the picture you need with the rectangle. You can move and resize the rectangle with the mouse.</translation>
    </message>
    <message>
        <source>Выбор региона</source>
        <translation>Choose a region</translation>
    </message>
    <message>
        <source>Регион: </source>
        <translation>Region: </translation>
    </message>
    <message>
        <source>Слева: %1; Сверху: %2; Ширина: %3; Высота: %4</source>
        <translation>Left: %1; Top: %2; Width: %3; Height: %4</translation>
    </message>
</context>
<context>
    <name>TPictursForm</name>
    <message>
        <source>Файлы рисунков (*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|GIF - формат (*.gif)|*.gif|PNG - формат (*.png)|*.png|JPEG - формат (*.jpg;*.jpeg)|*.jpg;*.jpeg|Точечные рисунки (*.bmp)|*.bmp|Иконки (*.ico)|*.ico|Метафайлы (*.emf;*.wmf)|*.emf;*.wmf</source>
        <translation>Picture files (*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|GIF format (*.gif)|*.gif|PNG format (*.png)|*.png|JPEG format (*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Metafiles (*.emf;*.wmf)|*.emf;*.wmf</translation>
    </message>
    <message>
        <source>Файл рисунка повреждён или имеет неизвестный формат.</source>
        <translation>The picture file is damaged or its format is unknown.</translation>
    </message>
    <message>
        <source>мм</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Картинки</source>
        <translation>Clipart</translation>
    </message>
    <message>
        <source>Цветные</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Чёрно-белые</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Пользовательские</source>
        <translation>My pictures</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Копировать в &quot;Пользовательские&quot;</source>
        <translation>Copy to &quot;My pictures&quot;</translation>
    </message>
    <message>
        <source>Не удалось прочитать рисунки из папки &quot;%1&quot;:
%2
%3</source>
        <translation>Could not read the pictures in the folder &quot;%1&quot;:
%2
%3</translation>
    </message>
    <message>
        <source>Не удалось скопировать файл &quot;%1&quot; в папку &quot;%2&quot;. %3</source>
        <translation>Could not copy the file &quot;%1&quot; to the folder &quot;%2&quot;. %3</translation>
    </message>
    <message>
        <source>Не удалось сохранить рисунок в &quot;Пользовательские&quot;. %1</source>
        <translation>Could not save the picture to &quot;My pictures&quot;. %1</translation>
    </message>
</context>
<context>
    <name>TRepository</name>
    <message>
        <source>В элементе репозитория нет компонентов.</source>
        <translation>The repository item has no components.</translation>
    </message>
    <message>
        <source>Группа компонентов: %1</source>
        <translation>Component group: %1</translation>
    </message>
</context>
<context>
    <name>TRepositoryPanel</name>
    <message>
        <source>&lt;b&gt;Репозиторий&lt;/b&gt;</source>
        <translation>&lt;b&gt;Repository&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Закрыть панель</source>
        <translation>Close the panel</translation>
    </message>
    <message>
        <source>Репозиторий пуст. Выделите компоненты на карточке и выберите «Добавить в репозиторий» (Ctrl+R).</source>
        <translation>The repository is empty. Select components on the card and choose &quot;Add to repository&quot; (Ctrl+R).</translation>
    </message>
    <message>
        <source>Поместить на карточку</source>
        <translation>Place on the card</translation>
    </message>
    <message>
        <source>Поместить выбранный элемент на карточку (Enter). Элемент можно также перетащить на карточку мышью.</source>
        <translation>Place the selected item on the card (Enter). You can also drag the item onto the card with the mouse.</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Переименовать выбранный элемент (F2).</source>
        <translation>Rename the selected item (F2).</translation>
    </message>
    <message>
        <source>Удалить из репозитория</source>
        <translation>Remove from the repository</translation>
    </message>
    <message>
        <source>Удалить выбранный элемент из репозитория (Delete).</source>
        <translation>Remove the selected item from the repository (Delete).</translation>
    </message>
    <message>
        <source>%1 (повреждён)</source>
        <translation>%1 (damaged)</translation>
    </message>
    <message>
        <source>Не удалось переименовать элемент репозитория. %1</source>
        <translation>Could not rename the repository item. %1</translation>
    </message>
    <message>
        <source>Удалить «%1» из репозитория?</source>
        <translation>Remove &quot;%1&quot; from the repository?</translation>
    </message>
    <message>
        <source>Не удалось удалить элемент репозитория. %1</source>
        <translation>Could not remove the repository item. %1</translation>
    </message>
</context>
<context>
    <name>TRibbon</name>
    <message>
        <source>Свернуть ленту</source>
        <translation>Minimise the ribbon</translation>
    </message>
    <message>
        <source>Развернуть ленту</source>
        <translation>Expand the ribbon</translation>
    </message>
</context>
<context>
    <name>TTextOptionsForm</name>
    <message>
        <source>Введите сюда любой текст. Если это компонент вывода данных заполненной QSL-карточки или наклейки, то сюда можно ввести реальные данные (позывной, рапорт и т.д), которые будут отображены при предварительном просмотре или при сохранении проекта в виде рисунка.</source>
        <translation>Type any text here. If this component shows data of a filled-in QSL card or sticker, you can type real data here (call sign, RST report and so on); it is shown in the preview and when the project is saved as a picture.</translation>
    </message>
    <message>
        <source>Выберите нужный тип поля данного компонента (&quot;Поле данных&quot;). От этого будет зависить какие данные (позывной, рапорт и др.) будут выводиться при печати заполненной QSL-карточки или наклейки.</source>
        <translation>Choose the field this component shows (&quot;Data field&quot;). It decides which data (call sign, RST report and so on) is printed on a filled-in QSL card or sticker.</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Править в редакторе</source>
        <translation>Edit in the editor</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Цвет:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>Поле данных:</source>
        <translation>Data field:</translation>
    </message>
    <message>
        <source>Не группировать</source>
        <translation>Do not group</translation>
    </message>
    <message>
        <source>Выравнивание</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Слева</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Справа</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>По центру</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Сверху</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Снизу</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>По горизонтали:</source>
        <translation>Horizontal:</translation>
    </message>
    <message>
        <source>По вертикали:</source>
        <translation>Vertical:</translation>
    </message>
    <message>
        <source>Цвета и линии</source>
        <translation>Colours and lines</translation>
    </message>
    <message>
        <source>Рамка</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Толщина:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Стиль:</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>Скругление углов:</source>
        <translation>Corner rounding:</translation>
    </message>
    <message>
        <source>Эффекты</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>Тень</source>
        <translation>Shadow</translation>
    </message>
    <message>
        <source>Смещение X:</source>
        <translation>Offset X:</translation>
    </message>
    <message>
        <source>Смещение Y:</source>
        <translation>Offset Y:</translation>
    </message>
    <message>
        <source>Прочее</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Вертикальный текст</source>
        <translation>Vertical text</translation>
    </message>
    <message>
        <source>Интервал между символами:</source>
        <translation>Character spacing:</translation>
    </message>
</context>
<context>
    <name>TUndo</name>
    <message>
        <source>Не удалось сохранить шаг для отмены</source>
        <translation>Could not save the undo step</translation>
    </message>
    <message>
        <source>Не удалось прочитать шаг для отмены</source>
        <translation>Could not read the undo step</translation>
    </message>
</context>
</TS>
