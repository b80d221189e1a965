<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>drawing</name>
    <message>
        <source>unreadable</source>
        <translation>не читается</translation>
    </message>
    <message>
        <source>N (sinusoids in the rebuild)</source>
        <translation>N (синусоид в восстановлении)</translation>
    </message>
    <message>
        <source>RMS error (log scale)</source>
        <translation>СКО (логарифмическая шкала)</translation>
    </message>
    <message>
        <source>by harmonic</source>
        <translation>по гармоникам</translation>
    </message>
    <message>
        <source>by amplitude</source>
        <translation>по амплитуде</translation>
    </message>
    <message>
        <source>N = %1</source>
        <translation>N = %1</translation>
    </message>
    <message>
        <source>RMS error</source>
        <translation>Ошибка (СКО)</translation>
    </message>
    <message>
        <source>%1, %2: rebuilt from N = %3 sinusoids, %4</source>
        <translation>%1, %2: восстановление из N = %3 синусоид, %4</translation>
    </message>
    <message>
        <source>%1: pictures are .png, .svg or .pdf</source>
        <translation>%1: рисунки бывают .png, .svg или .pdf</translation>
    </message>
    <message>
        <source>%1: the picture could not be encoded</source>
        <translation>%1: не удалось закодировать рисунок</translation>
    </message>
    <message>
        <source>time (s)</source>
        <translation>время (с)</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>кадр</translation>
    </message>
    <message>
        <source>the 640 frames analysed</source>
        <translation>640 разбираемых кадров</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>position (samples)</source>
        <translation>позиция (отсчёты)</translation>
    </message>
    <message>
        <source>value</source>
        <translation>значение</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>source</source>
        <translation>исходный</translation>
    </message>
    <message>
        <source>rebuild</source>
        <translation>восстановленный</translation>
    </message>
    <message>
        <source>residual</source>
        <translation>остаток</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Сигнал</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>kHz</source>
        <translation>кГц</translation>
    </message>
    <message>
        <source>harmonic</source>
        <translation>гармоника</translation>
    </message>
    <message>
        <source>amplitude (dB full scale)</source>
        <translation>амплитуда (дБ от полной шкалы)</translation>
    </message>
    <message>
        <source>amplitude</source>
        <translation>амплитуда</translation>
    </message>
    <message>
        <source>in use (N = %1)</source>
        <translation>в работе (N = %1)</translation>
    </message>
    <message>
        <source>not used</source>
        <translation>не используются</translation>
    </message>
    <message>
        <source>Amplitude spectrum</source>
        <translation>Амплитудный спектр</translation>
    </message>
    <message>
        <source>frequency (Hz)</source>
        <translation>частота (Гц)</translation>
    </message>
    <message>
        <source>frequency (kHz)</source>
        <translation>частота (кГц)</translation>
    </message>
    <message>
        <source>amplitude (dB)</source>
        <translation>амплитуда (дБ)</translation>
    </message>
    <message>
        <source>RMS error, % of the signal (log scale)</source>
        <translation>СКО, % от сигнала (логарифмическая шкала)</translation>
    </message>
    <message>
        <source>muted</source>
        <translation>выключены</translation>
    </message>
    <message>
        <source>soloed</source>
        <translation>соло</translation>
    </message>
</context>
<context>
    <name>lab::CoefficientDelegate</name>
    <message>
        <source>An amplitude is a number from 0 to %1.</source>
        <translation>Амплитуда — число от 0 до %1.</translation>
    </message>
    <message>
        <source>A phase is a number of degrees.</source>
        <translation>Фаза — число градусов.</translation>
    </message>
</context>
<context>
    <name>lab::CoefficientModel</name>
    <message>
        <source>Entry 0: the mean term (twice the mean)</source>
        <translation>Элемент 0: постоянная составляющая (удвоенное среднее)</translation>
    </message>
    <message>
        <source>In the rebuild (entries 1..%1)</source>
        <translation>В восстановлении (элементы 1..%1)</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Элемент</translation>
    </message>
    <message>
        <source>Harmonic</source>
        <translation>Гармоника</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Гц</translation>
    </message>
    <message>
        <source>cos</source>
        <translation>cos</translation>
    </message>
    <message>
        <source>sin</source>
        <translation>sin</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Амплитуда</translation>
    </message>
    <message>
        <source>Phase (°)</source>
        <translation>Фаза (°)</translation>
    </message>
    <message>
        <source>Entry: the row of the tables in the order in use. Entry 0 is the mean term; entries 1 to N (shaded) are the sinusoids of the rebuild. By harmonic, entry k holds harmonic k; by amplitude, the loudest harmonic comes first.</source>
        <translation>Элемент: строка таблиц в выбранном порядке. Элемент 0 — среднее; элементы с 1 по N (выделены) — синусоиды восстановления. По гармоникам элемент k содержит гармонику k; по амплитуде первой идёт самая громкая гармоника.</translation>
    </message>
    <message>
        <source>Harmonic: how many periods the sinusoid makes in the 640 samples (0 for the mean term). It stays with its sinusoid whatever the order.</source>
        <translation>Гармоника: сколько периодов синусоида делает на 640 отсчётах (0 у среднего). Она остаётся при своей синусоиде в любом порядке.</translation>
    </message>
    <message>
        <source>Frequency in Hz: harmonic × rate / 640.</source>
        <translation>Частота в Гц: гармоника × частота дискретизации / 640.</translation>
    </message>
    <message>
        <source>The cosine coefficient. For entry 0 it is twice the mean of the 640 samples, as the series defines it: the series starts with cos/2.</source>
        <translation>Коэффициент при косинусе. У элемента 0 это удвоенное среднее 640 отсчётов, как его определяет ряд: ряд начинается с cos/2.</translation>
    </message>
    <message>
        <source>The sine coefficient (0 for entry 0).</source>
        <translation>Коэффициент при синусе (0 у элемента 0).</translation>
    </message>
    <message>
        <source>Amplitude: √(cos² + sin²), in sample units.</source>
        <translation>Амплитуда: √(cos² + sin²), в единицах отсчёта.</translation>
    </message>
    <message>
        <source>Phase in degrees: atan2(sin, cos); the term is amplitude × cos(angle − phase).</source>
        <translation>Фаза в градусах: atan2(sin, cos); слагаемое равно амплитуда × cos(угол − фаза).</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Нота</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Переключатель</translation>
    </message>
    <message>
        <source>The nearest note to the frequency and how far from it in cents (A4 = 440 Hz).</source>
        <translation>Ближайшая к частоте нота и отклонение от неё в центах (A4 = 440 Гц).</translation>
    </message>
    <message>
        <source>Muted or soloed: keys 1..9 and 0 mute harmonics 1..10, with Shift solo them; in the table Space mutes and S solos the selected rows. Greyed rows are left out of the rebuild. An amplitude or phase typed in marks its row edited until Reset Edits or another file.</source>
        <translation>Выключена или солирует: клавиши 1..9 и 0 выключают гармоники 1..10, с Shift — оставляют их соло; в таблице пробел выключает, а S оставляет соло выбранные строки. Серые строки в восстановление не входят. Введённые амплитуда или фаза помечают строку как изменённую до «Сбросить правки» или другого файла.</translation>
    </message>
    <message>
        <source>muted</source>
        <translation>выключена</translation>
    </message>
    <message>
        <source>soloed</source>
        <translation>соло</translation>
    </message>
    <message>
        <source>edited</source>
        <translation>изменена</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>lab::CoefficientTable</name>
    <message>
        <source>Coefficients</source>
        <translation>Коэффициенты</translation>
    </message>
    <message>
        <source>Coefficients: no sound open.</source>
        <translation>Коэффициенты: звук не открыт.</translation>
    </message>
    <message>
        <source>Coefficients of the 321 entries in the order in use: entry 0 is the mean term, entries 1 to %1 (shaded) make the rebuild.</source>
        <translation>Коэффициенты 321 элемента в выбранном порядке: элемент 0 — среднее, элементы с 1 по %1 (выделены) дают восстановление.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Coefficients&lt;/b&gt;: the 321 entries of the tables in the order in use, one row each. Entry 0 is the mean term; the shaded entries 1 to N make the rebuild. Point at a column&apos;s header for what it means; click a header to sort.&lt;/p&gt;&lt;p&gt;The arrow keys walk the cells, Tab leaves the table. Ctrl+C copies the selected rows in full precision under a header row, with the note and the switch, ready to paste into a spreadsheet (the decimal separator is the system&apos;s; Export Table writes a point).&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Коэффициенты&lt;/b&gt;: 321 элемент таблиц в выбранном порядке, по строке на каждый. Элемент 0 — среднее; выделенные элементы с 1 по N дают восстановление. Наведите на заголовок столбца, чтобы узнать его смысл; щелчок по заголовку сортирует.&lt;/p&gt;&lt;p&gt;Стрелки ходят по ячейкам, Tab уводит из таблицы. Ctrl+C копирует выбранные строки с полной точностью под строкой заголовков, с нотой и переключателем, готовыми для вставки в электронную таблицу (десятичный разделитель — системный; экспорт таблицы пишет точку).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Coefficients: mute or unmute the selected rows&apos; harmonics</source>
        <translation>Коэффициенты: выключить или включить гармоники выбранных строк</translation>
    </message>
    <message>
        <source>Coefficients: solo the selected rows&apos; harmonics</source>
        <translation>Коэффициенты: оставить соло гармоники выбранных строк</translation>
    </message>
    <message>
        <source>Coefficients: copy the selected rows</source>
        <translation>Коэффициенты: копировать выбранные строки</translation>
    </message>
</context>
<context>
    <name>lab::ComponentsView</name>
    <message>
        <source>Components</source>
        <translation>Составляющие</translation>
    </message>
    <message>
        <source>The first sinusoids of the rebuild, each in its own colour: with the mean term they add up to it</source>
        <translation>Первые синусоиды восстановления, каждая своим цветом: вместе со средним они складываются в него</translation>
    </message>
    <message>
        <source>The sinusoids of the rebuild. None in use.</source>
        <translation>Синусоиды восстановления. Ни одна не используется.</translation>
    </message>
    <message>
        <source>The first %1 sinusoids of the rebuild, harmonics %2.</source>
        <translation>Первые %1 синусоид восстановления, гармоники %2.</translation>
    </message>
    <message>
        <source>h%1</source>
        <translation>г%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Components&lt;/b&gt;: the first 12 sinusoids of the rebuild, in the order in use, each drawn on its own in its own colour. Added together with the mean term they give the rebuild; a muted harmonic is left out.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Составляющие&lt;/b&gt;: первые 12 синусоид восстановления в выбранном порядке, каждая отдельно и своим цветом. Вместе со средним членом они дают восстановление; заглушённая гармоника не входит.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>lab::ControlPanel</name>
    <message>
        <source>mix</source>
        <translation>смесь</translation>
    </message>
    <message>
        <source>&amp;N:</source>
        <translation>&amp;N:</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>N slider</source>
        <translation>Ползунок N</translation>
    </message>
    <message>
        <source>Which sinusoids come first in the rebuild</source>
        <translation>Какие синусоиды идут в восстановление первыми</translation>
    </message>
    <message>
        <source>&amp;Channel:</source>
        <translation>&amp;Канал:</translation>
    </message>
    <message>
        <source>Start frame</source>
        <translation>Первый кадр</translation>
    </message>
    <message>
        <source>First frame of the 640 analysed</source>
        <translation>Первый из 640 разбираемых кадров</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>Number of sinusoids in the rebuild, 1 to 320 (+ and - change it anywhere)</source>
        <translation>Число синусоид в восстановлении, от 1 до 320 (+ и - меняют его откуда угодно)</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;N&lt;/b&gt;: how many sinusoids the rebuild adds up, taken from the start of the order in use. + and - change it wherever the focus is.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;N&lt;/b&gt;: сколько синусоид складывает восстановление, с начала выбранного порядка. + и - меняют его, где бы ни был фокус.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Порядок</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Order&lt;/b&gt;: by harmonic, the rebuild from N sinusoids takes harmonics 1 to N; by amplitude, it takes the N loudest.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Порядок&lt;/b&gt;: по гармоникам восстановление из N синусоид берёт гармоники с 1 по N; по амплитуде — N самых громких.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>The channel analysed, or the mix of all channels</source>
        <translation>Анализируемый канал или смесь всех каналов</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Channel&lt;/b&gt;: which channel of the file is analysed; mix is the mean of all channels.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Канал&lt;/b&gt;: какой канал файла анализируется; смесь — среднее всех каналов.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>S&amp;tart frame:</source>
        <translation>Пе&amp;рвый кадр:</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Start frame&lt;/b&gt;: the first of the 640 frames analysed, the stretch; its time is shown beside it. The overview moves it too.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Первый кадр&lt;/b&gt;: первый из 640 анализируемых кадров, отрезка; рядом показано его время. Обзор тоже его передвигает.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The start frame&apos;s time</source>
        <translation>Время первого кадра</translation>
    </message>
    <message>
        <source>Or&amp;der:</source>
        <translation>Поря&amp;док:</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Порядки</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Каналы</translation>
    </message>
</context>
<context>
    <name>lab::ErrorBox</name>
    <message>
        <source>harmonics-lab</source>
        <translation>harmonics-lab</translation>
    </message>
</context>
<context>
    <name>lab::ErrorCurveView</name>
    <message>
        <source>Error curve</source>
        <translation>Кривая ошибки</translation>
    </message>
    <message>
        <source>Click or drag to choose N; with the keyboard, Left/Right and Return</source>
        <translation>Щёлкните или перетащите, чтобы выбрать N; с клавиатуры — влево/вправо и Enter</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Error curve&lt;/b&gt;: the RMS error of the rebuild from N sinusoids for every N from 1 to 320, in both orders, on a log scale. The orange line marks the N in use.&lt;/p&gt;&lt;p&gt;Click or drag to set N. While the view has the focus, Left/Right (Page Up/Page Down by ten, Home/End) move a marked N and show its errors; Return sets N to it.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Кривая ошибки&lt;/b&gt;: СКО восстановления из N синусоид для каждого N от 1 до 320, в обоих порядках, в логарифмической шкале. Оранжевая линия отмечает текущее N.&lt;/p&gt;&lt;p&gt;Щелчок или перетаскивание задают N. Когда панель в фокусе, влево/вправо (Page Up/Page Down — на десять, Home/End) двигают метку N и показывают её ошибки; Enter делает её текущим N.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>N = %1: RMS error %2 %3, %4 %5</source>
        <translation>N = %1: СКО %2 %3, %4 %5</translation>
    </message>
    <message>
        <source>The RMS error of the rebuild against N, in both orders. No sound open.</source>
        <translation>СКО восстановления в зависимости от N в обоих порядках. Звук не открыт.</translation>
    </message>
    <message>
        <source>The RMS error of the rebuild against N from 1 to 320, in both orders, on a log scale. In use: %1.</source>
        <translation>СКО восстановления в зависимости от N от 1 до 320, в обоих порядках, в логарифмической шкале. Текущее: %1.</translation>
    </message>
    <message>
        <source>Marked: %1 (Return sets N to it). %2</source>
        <translation>Метка: %1 (Enter делает его текущим N). %2</translation>
    </message>
    <message>
        <source>Error curve: mark an N (by one, by ten, 1 or 320)</source>
        <translation>Кривая ошибки: отметить N (на один, на десять, 1 или 320)</translation>
    </message>
    <message>
        <source>Error curve: set N to the marked one</source>
        <translation>Кривая ошибки: сделать N отмеченным</translation>
    </message>
</context>
<context>
    <name>lab::Exploration</name>
    <message>
        <source>%1. What follows is marked unreadable.</source>
        <translation>%1. Дальнейшее отмечено как нечитаемое.</translation>
    </message>
</context>
<context>
    <name>lab::Exports</name>
    <message>
        <source>mix</source>
        <translation>смесь</translation>
    </message>
    <message>
        <source>channel %1</source>
        <translation>канал %1</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1.</source>
        <translation>Не удалось сохранить рисунок в %1.</translation>
    </message>
    <message>
        <source>The table could not be saved to %1.</source>
        <translation>Не удалось сохранить таблицу в %1.</translation>
    </message>
    <message>
        <source>The sound could not be saved to %1.</source>
        <translation>Не удалось сохранить звук в %1.</translation>
    </message>
    <message>
        <source>Export Picture</source>
        <translation>Экспорт рисунка</translation>
    </message>
    <message>
        <source>PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)</source>
        <translation>Рисунок PNG (*.png);;Чертёж SVG (*.svg);;Документ PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Экспорт таблицы</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>Таблица CSV (*.csv)</translation>
    </message>
    <message>
        <source>Save Rebuild as Sound</source>
        <translation>Сохранить восстановление как звук</translation>
    </message>
    <message>
        <source>WAV sound (*.wav);;FLAC sound (*.flac)</source>
        <translation>Звук WAV (*.wav);;Звук FLAC (*.flac)</translation>
    </message>
    <message>
        <source>The signal could not be saved to %1.</source>
        <translation>Не удалось сохранить сигнал в %1.</translation>
    </message>
    <message>
        <source>Save Signal As</source>
        <translation>Сохранить сигнал как</translation>
    </message>
    <message>
        <source>WAV sound (*.wav)</source>
        <translation>Звук WAV (*.wav)</translation>
    </message>
    <message>
        <source>%1 wave, %2 Hz</source>
        <translation>волна %1, %2 Гц</translation>
    </message>
    <message>
        <source>drawn, %1 Hz</source>
        <translation>рисунок, %1 Гц</translation>
    </message>
    <message>
        <source>Built-in wave</source>
        <translation>Встроенная волна</translation>
    </message>
    <message>
        <source>Drawn signal</source>
        <translation>Нарисованный сигнал</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Saved the spectrum as %1</source>
        <translation>Спектр сохранён в %1</translation>
    </message>
    <message>
        <source>Saved the spectrogram as %1</source>
        <translation>Спектрограмма сохранена в %1</translation>
    </message>
    <message>
        <source>Saved the picture as %1</source>
        <translation>Рисунок сохранён в %1</translation>
    </message>
    <message>
        <source>%1, %2: amplitude spectrum, N = %3 %4</source>
        <translation>%1, %2: амплитудный спектр, N = %3 %4</translation>
    </message>
    <message>
        <source>%1, %2, %3: harmonic amplitudes</source>
        <translation>%1, %2, %3: амплитуды гармоник</translation>
    </message>
    <message>
        <source>Saved the table as %1</source>
        <translation>Таблица сохранена в %1</translation>
    </message>
    <message>
        <source>Saved the sound as %1</source>
        <translation>Звук сохранён в %1</translation>
    </message>
    <message>
        <source>Saved the signal as %1</source>
        <translation>Сигнал сохранён в %1</translation>
    </message>
</context>
<context>
    <name>lab::FileOpener</name>
    <message>
        <source>%1 cannot be opened.</source>
        <translation>Не удаётся открыть %1.</translation>
    </message>
    <message>
        <source>Open Sound</source>
        <translation>Открыть звук</translation>
    </message>
    <message>
        <source>Sound files (*.wav *.flac *.ogg *.oga *.opus *.aif *.aiff *.aifc *.au *.snd *.caf *.w64 *.rf64);;All files (*)</source>
        <translation>Звуковые файлы (*.wav *.flac *.ogg *.oga *.opus *.aif *.aiff *.aifc *.au *.snd *.caf *.w64 *.rf64);;Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>lab::FileScanner</name>
    <message>
        <source>%1: the scan failed</source>
        <translation>%1: просмотр файла не удался</translation>
    </message>
</context>
<context>
    <name>lab::GuideDialog</name>
    <message>
        <source>en</source>
        <extracomment>The language of the guide&apos;s page: a file :/guide/guide_&lt;this&gt;.html must exist (en, ru).</extracomment>
        <translation>ru</translation>
    </message>
    <message>
        <source>harmonics-lab Guide</source>
        <translation>Руководство harmonics-lab</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>Руководство</translation>
    </message>
</context>
<context>
    <name>lab::HarmonicZoomBar</name>
    <message>
        <source>1–16</source>
        <translation>1–16</translation>
    </message>
    <message>
        <source>Show harmonics 1 to 16</source>
        <translation>Показать гармоники с 1 по 16</translation>
    </message>
    <message>
        <source>Show harmonics 1 to 16, wide enough to read from the back of a room</source>
        <translation>Показать гармоники с 1 по 16, достаточно крупно, чтобы видеть с задних рядов</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Show all 320 harmonics</source>
        <translation>Показать все 320 гармоник</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Harmonics shown&lt;/b&gt;: &lt;i&gt;1–16&lt;/i&gt; shows the fundamental and its first overtones wide enough to read from the back of a room, &lt;i&gt;All&lt;/i&gt; every harmonic up to 320. The wheel over the view zooms around the pointer and a drag picks the harmonics to show; the label says which are shown.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Показанные гармоники&lt;/b&gt;: &lt;i&gt;1–16&lt;/i&gt; показывает основной тон и первые обертоны достаточно крупно, чтобы видеть с задних рядов, &lt;i&gt;Все&lt;/i&gt; — все гармоники до 320-й. Колесо над панелью приближает вокруг указателя, протягивание выбирает гармоники для показа; надпись говорит, какие показаны.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Harmonics %1–%2</source>
        <translation>Гармоники %1–%2</translation>
    </message>
</context>
<context>
    <name>lab::HelpWindows</name>
    <message>
        <source>About harmonics-lab</source>
        <translation>О программе harmonics-lab</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;harmonics-lab&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Drag along a recording and watch its spectrum, its rebuild from N sinusoids and the error of that rebuild change as you go.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;harmonics-lab&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Ведите по записи и смотрите, как меняются её спектр, восстановление из N синусоид и ошибка этого восстановления.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>lab::MainWindow</name>
    <message>
        <source>Controls</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>Error curve</source>
        <translation>Кривая ошибки</translation>
    </message>
    <message>
        <source>Coefficients</source>
        <translation>Коэффициенты</translation>
    </message>
    <message>
        <source>Signal Source</source>
        <translation>Источник сигнала</translation>
    </message>
    <message>
        <source>Spectrogram</source>
        <translation>Спектрограмма</translation>
    </message>
    <message>
        <source>Components</source>
        <translation>Составляющие</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Панели</translation>
    </message>
</context>
<context>
    <name>lab::OverviewView</name>
    <message>
        <source>Only the first %1 s could be read; the rest, to the end, is marked unreadable.</source>
        <translation>Прочитать удалось только первые %1 с; остальное, до конца, отмечено как нечитаемое.</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Click or drag to move the stretch; the wheel zooms. Keys: Left/Right, Page Up/Page Down, Home/End</source>
        <translation>Щёлкните или перетащите, чтобы передвинуть отрезок; колесо меняет масштаб. Клавиши: влево/вправо, Page Up/Page Down, Home/End</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Overview&lt;/b&gt;: the whole file as its envelope (the lowest and highest sample of each column), with the 640 analysed frames, the stretch, as an orange band.&lt;/p&gt;&lt;p&gt;Click or drag to move the stretch; the wheel zooms in and out. With the focus here, Left/Right move it by one frame, Page Up/Page Down by 640, Home/End to either end.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Обзор&lt;/b&gt;: весь файл как огибающая (наименьший и наибольший отсчёт каждого столбца), 640 анализируемых кадров, отрезок, — оранжевая полоса.&lt;/p&gt;&lt;p&gt;Щелчок или перетаскивание двигают отрезок; колесо меняет масштаб. Когда обзор в фокусе, влево/вправо двигают отрезок на кадр, Page Up/Page Down — на 640, Home/End — к краям.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The whole file with the stretch marked. No sound open.</source>
        <translation>Весь файл с отмеченным отрезком. Звук не открыт.</translation>
    </message>
    <message>
        <source>The whole file, %1 s, with the stretch marked: frames %2 to %3, from %4 s.</source>
        <translation>Весь файл, %1 с, с отмеченным отрезком: кадры с %2 по %3, с %4 с.</translation>
    </message>
    <message>
        <source>Zoomed in: %1 s to %2 s shown.</source>
        <translation>Увеличено: показано с %1 с по %2 с.</translation>
    </message>
    <message>
        <source>The envelope is still being read.</source>
        <translation>Огибающая ещё читается.</translation>
    </message>
    <message>
        <source>Overview: move the stretch by one frame</source>
        <translation>Обзор: передвинуть отрезок на один кадр</translation>
    </message>
    <message>
        <source>Overview: move the stretch by 640 frames</source>
        <translation>Обзор: передвинуть отрезок на 640 кадров</translation>
    </message>
    <message>
        <source>Overview: move the stretch to the start or the end</source>
        <translation>Обзор: передвинуть отрезок в начало или в конец</translation>
    </message>
</context>
<context>
    <name>lab::PlaybackController</name>
    <message>
        <source>Play &amp;source</source>
        <translation>Играть &amp;исходный отрезок</translation>
    </message>
    <message>
        <source>Play the 640 source samples over and over (Ctrl+Shift+P)</source>
        <translation>Играть 640 исходных отсчётов по кругу (Ctrl+Shift+P)</translation>
    </message>
    <message>
        <source>Play &amp;rebuild</source>
        <translation>Играть &amp;восстановление</translation>
    </message>
    <message>
        <source>Play the rebuild from N sinusoids over and over (Ctrl+P)</source>
        <translation>Играть восстановление из N синусоид по кругу (Ctrl+P)</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Стоп</translation>
    </message>
    <message>
        <source>Stop playing (Esc)</source>
        <translation>Остановить звук (Esc)</translation>
    </message>
    <message>
        <source>S&amp;witch Source and Rebuild</source>
        <translation>&amp;Переключить: исходный или восстановление</translation>
    </message>
    <message>
        <source>No audio output device: nothing can be played.</source>
        <translation>Нет устройства вывода звука: играть не на чем.</translation>
    </message>
    <message>
        <source>Playing the source (Space: the rebuild)</source>
        <translation>Звучит исходный отрезок (Пробел: восстановление)</translation>
    </message>
    <message>
        <source>Playing the rebuild from N = %1 (Space: the source)</source>
        <translation>Звучит восстановление из N = %1 (Пробел: исходный отрезок)</translation>
    </message>
    <message>
        <source>The sound server is not running: nothing can be played.</source>
        <translation>Звуковой сервер не запущен: играть не на чем.</translation>
    </message>
    <message>
        <source>The sound server does not answer.</source>
        <translation>Звуковой сервер не отвечает.</translation>
    </message>
    <message>
        <source>The sound server was restarted: start the lab again to play.</source>
        <translation>Звуковой сервер был перезапущен: чтобы играть, запустите лабораторию заново.</translation>
    </message>
    <message>
        <source>The audio output cannot play at %1 Hz.</source>
        <translation>Устройство вывода звука не может играть с частотой %1 Гц.</translation>
    </message>
    <message>
        <source>The audio output could not be opened.</source>
        <translation>Не удалось открыть устройство вывода звука.</translation>
    </message>
    <message>
        <source>The audio output stopped working.</source>
        <translation>Устройство вывода звука перестало работать.</translation>
    </message>
    <message>
        <source>Play &amp;file</source>
        <translation>Играть &amp;файл</translation>
    </message>
    <message>
        <source>Play the file itself from the stretch on; the views follow the sound (Ctrl+Shift+F)</source>
        <translation>Играть сам файл с отрезка дальше; виды следуют за звуком (Ctrl+Shift+F)</translation>
    </message>
    <message>
        <source>Playing the file (Esc: stop)</source>
        <translation>Играет файл (Esc: стоп)</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Гц</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>The loop&apos;s fundamental: 220 Hz for a wave or a drawing, a recording&apos;s own (its rate / 640)</source>
        <translation>Основная частота петли: 220 Гц для волны или рисунка, собственная для записи (частота дискретизации / 640)</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pitch&lt;/b&gt;: the fundamental the 640 samples are heard at, looped. At a recording&apos;s own (its rate / 640) the exact rebuild plays; at any other the same harmonics are summed at whole multiples of this pitch, those at or above half the rate left out. A change is heard from the next period.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Высота&lt;/b&gt;: основная частота, с которой звучат 640 отсчётов по кругу. На собственной частоте записи (частота дискретизации / 640) играет точное восстановление; на любой другой те же гармоники складываются на целых кратных этой частоты, а те, что на половине частоты дискретизации и выше, опускаются. Изменение слышно со следующего периода.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Playing the rebuild from N = %1 at %2 Hz (Space: the source)</source>
        <translation>Играет восстановление из N = %1 на %2 Гц (пробел: исходный отрезок)</translation>
    </message>
</context>
<context>
    <name>lab::PlotView</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>lab::PresetActions</name>
    <message>
        <source>S&amp;ine</source>
        <translation>&amp;Синус</translation>
    </message>
    <message>
        <source>A sine wave of one cycle: harmonic 1 alone</source>
        <translation>Синус в один период: одна гармоника 1</translation>
    </message>
    <message>
        <source>S&amp;quare</source>
        <translation>&amp;Меандр</translation>
    </message>
    <message>
        <source>A square wave of one cycle, rebuilt from harmonic 1: its odd harmonics</source>
        <translation>Меандр в один период, восстановленный с гармоники 1: его нечётные гармоники</translation>
    </message>
    <message>
        <source>&amp;Triangle</source>
        <translation>&amp;Треугольник</translation>
    </message>
    <message>
        <source>A triangle wave of one cycle, rebuilt from harmonic 1</source>
        <translation>Треугольник в один период, восстановленный с гармоники 1</translation>
    </message>
    <message>
        <source>Sa&amp;wtooth</source>
        <translation>&amp;Пила</translation>
    </message>
    <message>
        <source>A sawtooth wave of one cycle, rebuilt from harmonic 1: every harmonic</source>
        <translation>Пила в один период, восстановленная с гармоники 1: все гармоники</translation>
    </message>
    <message>
        <source>&amp;Build It Up</source>
        <translation>Со&amp;брать по шагам</translation>
    </message>
    <message>
        <source>What is shown (a square when nothing is) rebuilt again from harmonic 1; then add one harmonic at a time</source>
        <translation>Показанное (меандр, если ничего не показано) восстанавливается заново с гармоники 1; дальше добавляйте по одной гармонике</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;: %2. N goes to 1 and the spectrum shows harmonics 1 to 16.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;: %2. N становится 1, а спектр показывает гармоники с 1 по 16.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&amp;Add a Harmonic</source>
        <translation>&amp;Добавить гармонику</translation>
    </message>
    <message>
        <source>N to the next harmonic the signal has (])</source>
        <translation>N к следующей гармонике, которая есть в сигнале (])</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Add a harmonic&lt;/b&gt;: N steps to the next entry whose harmonic the signal has and the switches let in, so a square wave goes 1, 3, 5… (])&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Добавить гармонику&lt;/b&gt;: N переходит к следующему элементу, чья гармоника есть в сигнале и не выключена, так что меандр идёт 1, 3, 5… (])&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&amp;Remove a Harmonic</source>
        <translation>&amp;Убрать гармонику</translation>
    </message>
    <message>
        <source>N back to the harmonic before ([)</source>
        <translation>N назад к предыдущей гармонике ([)</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Remove a harmonic&lt;/b&gt;: N steps back to the harmonic before, down to 1 ([)&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Убрать гармонику&lt;/b&gt;: N возвращается к предыдущей гармонике, до 1 ([)&lt;/p&gt;</translation>
    </message>
    <message>
        <source>No other harmonic of this signal to add.</source>
        <translation>Больше нет гармоник этого сигнала, которые можно добавить.</translation>
    </message>
    <message>
        <source>N is 1: no harmonic to remove.</source>
        <translation>N равно 1: убирать нечего.</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Готовые волны</translation>
    </message>
</context>
<context>
    <name>lab::RecentFiles</name>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Очистить список</translation>
    </message>
</context>
<context>
    <name>lab::SessionController</name>
    <message>
        <source>unexpected failure</source>
        <translation>непредвиденный сбой</translation>
    </message>
</context>
<context>
    <name>lab::ShapeActions</name>
    <message>
        <source>&amp;Draw</source>
        <translation>&amp;Рисовать</translation>
    </message>
    <message>
        <source>&amp;Undo Stroke</source>
        <translation>&amp;Отменить штрих</translation>
    </message>
    <message>
        <source>&amp;Redo Stroke</source>
        <translation>&amp;Вернуть штрих</translation>
    </message>
    <message>
        <source>&amp;Clear Drawing</source>
        <translation>О&amp;чистить рисунок</translation>
    </message>
    <message>
        <source>Set all 640 samples to zero</source>
        <translation>Обнулить все 640 отсчётов</translation>
    </message>
    <message>
        <source>Reset &amp;Edits</source>
        <translation>Сбросить &amp;правки</translation>
    </message>
    <message>
        <source>Give every harmonic its analysed amplitude and phase again</source>
        <translation>Вернуть каждой гармонике амплитуду и фазу из анализа</translation>
    </message>
    <message>
        <source>Save Si&amp;gnal As…</source>
        <translation>Сохранить &amp;сигнал как…</translation>
    </message>
    <message>
        <source>Write the 640 samples as a mono 16-bit WAV at the rate in use</source>
        <translation>Записать 640 отсчётов в моно WAV, 16 бит, с текущей частотой дискретизации</translation>
    </message>
    <message>
        <source>Periodic E&amp;xtension</source>
        <translation>Периодическое &amp;продолжение</translation>
    </message>
    <message>
        <source>Show the 640 samples repeated, as the series describes them, and the jump where they meet</source>
        <translation>Показать 640 отсчётов повторёнными, как их описывает ряд, и скачок на стыке</translation>
    </message>
    <message>
        <source>Mute or Unmute Harmonic %1</source>
        <translation>Выключить или включить гармонику %1</translation>
    </message>
    <message>
        <source>Solo or Unsolo Harmonic %1</source>
        <translation>Соло гармоники %1 или снять соло</translation>
    </message>
    <message>
        <source>Press and drag on the signal to set its samples; Esc or this button leaves drawing</source>
        <translation>Нажмите и ведите по сигналу, чтобы задать его отсчёты; Esc или эта кнопка выходят из рисования</translation>
    </message>
</context>
<context>
    <name>lab::ShortcutsDialog</name>
    <message>
        <source>Keyboard Shortcuts — harmonics-lab</source>
        <translation>Сочетания клавиш — harmonics-lab</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Сочетания клавиш</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Команда</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Клавиши</translation>
    </message>
</context>
<context>
    <name>lab::SignalView</name>
    <message>
        <source>Signal</source>
        <translation>Сигнал</translation>
    </message>
    <message>
        <source>The 640 samples (black), their rebuild from N sinusoids (blue) and, when shown, the residual (red)</source>
        <translation>640 отсчётов (чёрный), их восстановление из N синусоид (синий) и, если показан, остаток (красный)</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Signal&lt;/b&gt;: the 640 samples of the stretch in black and their rebuild from N sinusoids in blue over them. View → Show Residual adds their difference in red; View → Full 16-bit Range shows the whole range of a 16-bit sample.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Сигнал&lt;/b&gt;: 640 отсчётов отрезка чёрным и поверх них синим их восстановление из N синусоид. Вид → Показать остаток добавляет их разность красным; Вид → Весь 16-битный диапазон показывает весь диапазон 16-битного отсчёта.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The 640 samples of the stretch and their rebuild. No sound open.</source>
        <translation>640 отсчётов отрезка и их восстановление. Звук не открыт.</translation>
    </message>
    <message>
        <source>The 640 samples of the stretch (black) and their rebuild (blue)%1. The samples run from %2 to %3; the rebuild is off by %4 at most.</source>
        <translation>640 отсчётов отрезка (чёрный) и их восстановление (синий)%1. Отсчёты лежат от %2 до %3; восстановление отклоняется не более чем на %4.</translation>
    </message>
    <message>
        <source>, with the residual (red)</source>
        <translation>, с остатком (красный)</translation>
    </message>
    <message>
        <source>jump %1</source>
        <translation>скачок %1</translation>
    </message>
    <message>
        <source>Signal: put the pen down</source>
        <translation>Сигнал: отложить перо</translation>
    </message>
</context>
<context>
    <name>lab::SourcePanel</name>
    <message>
        <source>sine</source>
        <translation>синус</translation>
    </message>
    <message>
        <source>cosine</source>
        <translation>косинус</translation>
    </message>
    <message>
        <source>square</source>
        <translation>меандр</translation>
    </message>
    <message>
        <source>sawtooth</source>
        <translation>пила</translation>
    </message>
    <message>
        <source>triangle</source>
        <translation>треугольник</translation>
    </message>
    <message>
        <source>noise</source>
        <translation>шум</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>Волна</translation>
    </message>
    <message>
        <source>Drawn</source>
        <translation>Рисунок</translation>
    </message>
    <message>
        <source>Where the 640 samples come from: the file&apos;s stretch, a built-in wave or your drawing</source>
        <translation>Откуда берутся 640 отсчётов: отрезок файла, встроенная волна или ваш рисунок</translation>
    </message>
    <message>
        <source>Periods over the 640 samples, not only whole ones</source>
        <translation>Число периодов на 640 отсчётах, не только целое</translation>
    </message>
    <message>
        <source>The part of each period a square wave spends at +amplitude</source>
        <translation>Доля периода, в которой меандр равен +амплитуде</translation>
    </message>
    <message>
        <source>The noise generator&apos;s seed (std::mt19937)</source>
        <translation>Начальное значение генератора шума (std::mt19937)</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Источник:</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источник</translation>
    </message>
    <message>
        <source>Wave:</source>
        <translation>Волна:</translation>
    </message>
    <message>
        <source>Cycles:</source>
        <translation>Периоды:</translation>
    </message>
    <message>
        <source>Cycles</source>
        <translation>Периоды</translation>
    </message>
    <message>
        <source>Amplitude:</source>
        <translation>Амплитуда:</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Амплитуда</translation>
    </message>
    <message>
        <source>Phase:</source>
        <translation>Фаза:</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Фаза</translation>
    </message>
    <message>
        <source>Duty:</source>
        <translation>Заполнение:</translation>
    </message>
    <message>
        <source>Duty</source>
        <translation>Заполнение</translation>
    </message>
    <message>
        <source>Seed:</source>
        <translation>Зерно:</translation>
    </message>
    <message>
        <source>Seed</source>
        <translation>Зерно</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Source&lt;/b&gt;: File analyses the stretch of the open file; Wave a built-in wave made from the settings beside it; Drawn the samples you draw on the signal (Edit → Draw). Moving the stretch or opening a file makes the file the source again.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Источник&lt;/b&gt;: «Файл» — отрезок открытого файла; «Волна» — встроенная волна с параметрами рядом; «Рисунок» — отсчёты, нарисованные на сигнале (Правка → Рисовать). Сдвиг отрезка или открытие файла снова делают источником файл.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The built-in wave: sine, cosine, square, sawtooth, triangle or noise</source>
        <translation>Встроенная волна: синус, косинус, меандр, пила, треугольник или шум</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Wave&lt;/b&gt;: the shape made over the 640 samples, exactly as harmonics-cli --wave makes it. Its rate is the open file&apos;s, or 44100 Hz.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Волна&lt;/b&gt;: форма на 640 отсчётах, в точности как её делает harmonics-cli --wave. Частота дискретизации — открытого файла или 44100 Гц.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Cycles&lt;/b&gt;: how many periods of the wave fit in the 640 samples. A whole number puts all of it on harmonic multiples of that number; any other leaves a jump where the series repeats the block.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Периоды&lt;/b&gt;: сколько периодов волны укладывается в 640 отсчётов. При целом числе вся волна приходится на гармоники, кратные ему; при дробном остаётся скачок там, где ряд повторяет блок.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The wave&apos;s peak value, 1 to 32767</source>
        <translation>Пиковое значение волны, от 1 до 32767</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Amplitude&lt;/b&gt;: the wave&apos;s peak, in 16-bit sample values.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Амплитуда&lt;/b&gt;: пик волны в значениях 16-битных отсчётов.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Where in its period the wave starts, in degrees</source>
        <translation>С какого места периода начинается волна, в градусах</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Phase&lt;/b&gt;: the angle at which the wave&apos;s first sample is taken; 360° is a whole period.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Фаза&lt;/b&gt;: угол, в котором берётся первый отсчёт волны; 360° — целый период.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Seed&lt;/b&gt;: the same seed makes the same noise, here and in harmonics-cli --wave noise.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Зерно&lt;/b&gt;: одно и то же зерно даёт один и тот же шум, здесь и в harmonics-cli --wave noise.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Duty&lt;/b&gt;: for a square wave, the fraction of each period spent high; 0.5 makes it symmetric.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Заполнение&lt;/b&gt;: для меандра — доля каждого периода на верхнем уровне; при 0,5 он симметричен.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>lab::SpectrogramComputer</name>
    <message>
        <source>unexpected failure</source>
        <translation>непредвиденный сбой</translation>
    </message>
</context>
<context>
    <name>lab::SpectrogramPane</name>
    <message>
        <source> dB</source>
        <translation> дБ</translation>
    </message>
    <message>
        <source>Colour range</source>
        <translation>Диапазон цветов</translation>
    </message>
    <message>
        <source>How many decibels below the loudest cell the colours reach; quieter cells are dark</source>
        <translation>На сколько децибел ниже самой громкой ячейки доходят цвета; более тихие ячейки тёмные</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Colour range&lt;/b&gt;: the colours run from the loudest cell, rounded up to a whole 10 dB, down this many decibels; every cell quieter than that is the darkest colour. A small range shows the strong partials of a tone alone, a large one the faint ones too.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Диапазон цветов&lt;/b&gt;: цвета идут от самой громкой ячейки, округлённой вверх до целых 10 дБ, вниз на столько децибел; каждая ячейка тише этого — самого тёмного цвета. Малый диапазон показывает только сильные составляющие тона, большой — и слабые.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Colour range:</source>
        <translation>Диапазон цветов:</translation>
    </message>
</context>
<context>
    <name>lab::SpectrogramView</name>
    <message>
        <source>%2 columns from %1 s on are marked unreadable: their stretches run past what the file could give.</source>
        <translation>Столбцов от %1 с и дальше, отмеченных как нечитаемые: %2; их отрезки выходят за то, что удалось прочитать из файла.</translation>
    </message>
    <message>
        <source>Spectrogram</source>
        <translation>Спектрограмма</translation>
    </message>
    <message>
        <source>Harmonics over time. No sound open.</source>
        <translation>Гармоники во времени. Звук не открыт.</translation>
    </message>
    <message>
        <source>Click or drag to move the stretch; the wheel zooms with the overview, over the harmonics (or with Ctrl) it zooms the harmonics</source>
        <translation>Щелчок или перетаскивание передвигает отрезок; колесо масштабирует вместе с обзором, а над гармониками (или с Ctrl) приближает гармоники</translation>
    </message>
    <message>
        <source>Harmonics %6 to %7 over time from %1 s to %2 s, with the stretch marked at frame %3. %4 of %5 columns computed.</source>
        <translation>Гармоники с %6 по %7 во времени от %1 с до %2 с, отрезок отмечен на кадре %3. Вычислено столбцов: %4 из %5.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Spectrogram&lt;/b&gt;: the amplitude of each of the 320 harmonics over the time the overview shows, one stretch of 640 frames per pixel column, in dB. The stretch is marked in orange; grey columns are still being computed, hatched ones reach past what the file could give.&lt;/p&gt;&lt;p&gt;Click or drag to move the stretch; the wheel zooms in and out with the overview. Over the harmonic numbers at the left, or with Ctrl held, the wheel zooms the harmonics instead, and a drag along the numbers shows just the harmonics it covers; the buttons above show harmonics 1 to 16 or all of them, and the colour range sets how far below the loudest cell the colours reach.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Спектрограмма&lt;/b&gt;: амплитуда каждой из 320 гармоник за время, которое показывает обзор, по одному отрезку из 640 кадров на столбец пикселей, в дБ. Отрезок отмечен оранжевым; серые столбцы ещё вычисляются, заштрихованные выходят за пределы того, что удалось прочитать из файла.&lt;/p&gt;&lt;p&gt;Щелчок или перетаскивание передвигает отрезок; колесо приближает и отдаляет вместе с обзором. Над номерами гармоник слева или с нажатым Ctrl колесо масштабирует гармоники, а протягивание вдоль номеров показывает только охваченные им гармоники; кнопки сверху показывают гармоники с 1 по 16 или все, а диапазон цветов задаёт, насколько ниже самой громкой ячейки доходят цвета.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>lab::SpectrumView</name>
    <message>
        <source>Spectrum</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>Harmonic %1, %2 Hz
Amplitude %3
Phase %4°</source>
        <translation>Гармоника %1, %2 Гц
Амплитуда %3
Фаза %4°</translation>
    </message>
    <message>
        <source>Harmonic %1, %2 Hz, amplitude %3, phase %4°</source>
        <translation>Гармоника %1, %2 Гц, амплитуда %3, фаза %4°</translation>
    </message>
    <message>
        <source>%1, in the rebuild (entry %2)</source>
        <translation>%1, в восстановлении (элемент %2)</translation>
    </message>
    <message>
        <source>%1, not in the rebuild (entry %2)</source>
        <translation>%1, не в восстановлении (элемент %2)</translation>
    </message>
    <message>
        <source>The amplitudes of the 320 harmonics. No sound open.</source>
        <translation>Амплитуды 320 гармоник. Звук не открыт.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 и ещё %n</numerusform>
            <numerusform>%1 и ещё %n</numerusform>
            <numerusform>%1 и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>The amplitudes of the 320 harmonics. The N = %1 harmonics in the rebuild: %2. Loudest: %3.</source>
        <translation>Амплитуды 320 гармоник. N = %1 гармоник восстановления: %2. Самая громкая: %3.</translation>
    </message>
    <message>
        <source>The amplitudes of the 320 harmonics. In the rebuild under the switches: %1. Loudest: %2.</source>
        <translation>Амплитуды 320 гармоник. В восстановлении с переключателями: %1. Самая громкая: %2.</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Marked: %1. %2</source>
        <translation>Метка: %1. %2</translation>
    </message>
    <message>
        <source>Note %1</source>
        <translation>Нота %1</translation>
    </message>
    <message>
        <source>The amplitude of every harmonic; hover a bar to read it, click it to mute it</source>
        <translation>Амплитуда каждой гармоники; наведите на столбик, чтобы прочитать её, щёлкните, чтобы выключить</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Spectrum&lt;/b&gt;: the amplitude of each of the 320 harmonics of the 640 samples. The N harmonics of the rebuild are orange, the others grey; a muted harmonic is hatched, a soloed one outlined.&lt;/p&gt;&lt;p&gt;Click a bar to mute or unmute its harmonic, Shift+click to solo it. The wheel zooms the harmonics around the pointer, a drag across bars shows just those, and the buttons above show harmonics 1 to 16 or all of them.&lt;/p&gt;&lt;p&gt;Hover a bar, or use Left/Right (Page Up/Page Down by ten, Home/End) while the view has the focus, to read a harmonic&apos;s frequency, amplitude and phase; Space or M mutes the marked harmonic, S solos it.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Спектр&lt;/b&gt;: амплитуда каждой из 320 гармоник 640 отсчётов. N гармоник восстановления оранжевые, остальные серые; выключенная гармоника заштрихована, оставленная соло обведена.&lt;/p&gt;&lt;p&gt;Щелчок по столбику выключает гармонику или включает её снова, Shift+щелчок оставляет её соло. Колесо приближает гармоники вокруг указателя, протягивание по столбикам показывает только их, а кнопки сверху показывают гармоники с 1 по 16 или все.&lt;/p&gt;&lt;p&gt;Наведите на столбик или, когда панель в фокусе, нажимайте влево/вправо (Page Up/Page Down — на десять, Home/End), чтобы узнать частоту, амплитуду и фазу гармоники; пробел или M выключает отмеченную гармонику, S оставляет её соло.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>harmonic %1</source>
        <translation>гармоника %1</translation>
    </message>
    <message>
        <source>note %1</source>
        <translation>нота %1</translation>
    </message>
    <message>
        <source>amplitude %1</source>
        <translation>амплитуда %1</translation>
    </message>
    <message>
        <source>in the rebuild</source>
        <translation>в восстановлении</translation>
    </message>
    <message>
        <source>not in the rebuild</source>
        <translation>не в восстановлении</translation>
    </message>
    <message>
        <source>Spectrum: mark a harmonic (by one, by ten, the first or the last)</source>
        <translation>Спектр: отметить гармонику (на одну, на десять, первую или последнюю)</translation>
    </message>
    <message>
        <source>Spectrum: mute or unmute the marked harmonic</source>
        <translation>Спектр: выключить или включить отмеченную гармонику</translation>
    </message>
    <message>
        <source>Spectrum: solo the marked harmonic</source>
        <translation>Спектр: оставить соло отмеченную гармонику</translation>
    </message>
</context>
<context>
    <name>lab::StatePresenter</name>
    <message>
        <source>Another file: no harmonic is muted, soloed or edited.</source>
        <translation>Другой файл: ни одна гармоника не выключена, не солирует и не изменена.</translation>
    </message>
    <message>
        <source>The stretch could not be read.</source>
        <translation>Не удалось прочитать отрезок.</translation>
    </message>
    <message>
        <source>%1 — harmonics-lab</source>
        <translation>%1 — harmonics-lab</translation>
    </message>
    <message>
        <source>harmonics-lab</source>
        <translation>harmonics-lab</translation>
    </message>
    <message>
        <source>No sound open</source>
        <translation>Звук не открыт</translation>
    </message>
</context>
<context>
    <name>lab::StatusLine</name>
    <message>
        <source>N in use, the order, and how far the rebuild is from the 640 samples</source>
        <translation>N, порядок и насколько восстановление отличается от 640 отсчётов</translation>
    </message>
    <message>
        <source>&lt;p&gt;The &lt;b&gt;status line&lt;/b&gt;: N of 320 in the order in use, the harmonics muted or soloed, and the rebuild&apos;s RMS error and largest error against the 640 samples, in sample values.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Строка состояния&lt;/b&gt;: N из 320 в выбранном порядке, заглушённые или выделенные гармоники, СКО и наибольшая ошибка восстановления относительно 640 отсчётов, в значениях отсчётов.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Reading the file</source>
        <translation>Чтение файла</translation>
    </message>
    <message>
        <source>Drawing: drag on the signal to set its samples; Esc or Draw leaves</source>
        <translation>Рисование: ведите по сигналу, чтобы задать отсчёты; Esc или «Рисовать» выходят</translation>
    </message>
    <message numerus="yes">
        <source>%1 Hz, %n channel(s), %2 s</source>
        <translation>
            <numerusform>%1 Гц, %n канал, %2 с</numerusform>
            <numerusform>%1 Гц, %n канала, %2 с</numerusform>
            <numerusform>%1 Гц, %n каналов, %2 с</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>lab::Summary</name>
    <message>
        <source>N = %1 of %2, %3: RMS error %4, largest error %5</source>
        <translation>N = %1 из %2, %3: СКО %4, наибольшая ошибка %5</translation>
    </message>
    <message numerus="yes">
        <source>, %n muted</source>
        <translation>
            <numerusform>, %n выключена</numerusform>
            <numerusform>, %n выключены</numerusform>
            <numerusform>, %n выключено</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n soloed</source>
        <translation>
            <numerusform>, %n соло</numerusform>
            <numerusform>, %n соло</numerusform>
            <numerusform>, %n соло</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n edited</source>
        <translation>
            <numerusform>, %n изменена</numerusform>
            <numerusform>, %n изменены</numerusform>
            <numerusform>, %n изменено</numerusform>
        </translation>
    </message>
    <message>
        <source>&lt; %1 %</source>
        <translation>&lt; %1 %</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>; %1 of the signal</source>
        <translation>; %1 от сигнала</translation>
    </message>
</context>
<context>
    <name>lab::SwitchWords</name>
    <message>
        <source>the mean term</source>
        <translation>среднее</translation>
    </message>
    <message>
        <source>Muted: %1.</source>
        <translation>Выключены: %1.</translation>
    </message>
    <message>
        <source>Soloed: %1.</source>
        <translation>Соло: %1.</translation>
    </message>
    <message>
        <source>muted</source>
        <translation>выключена</translation>
    </message>
    <message>
        <source>soloed</source>
        <translation>соло</translation>
    </message>
    <message>
        <source>not switched</source>
        <translation>не переключена</translation>
    </message>
</context>
<context>
    <name>lab::VolumeSlider</name>
    <message>
        <source>Volume</source>
        <translation>Громкость</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Volume&lt;/b&gt; of what plays, on a scale that sounds even; kept with the settings.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Громкость&lt;/b&gt; звучания, по шкале, равномерной на слух; сохраняется в настройках.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>lab::WindowActions</name>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Открыть…</translation>
    </message>
    <message>
        <source>Export &amp;Picture…</source>
        <translation>Экспорт &amp;рисунка…</translation>
    </message>
    <message>
        <source>Export &amp;Table…</source>
        <translation>Экспорт &amp;таблицы…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Loudest stretch</source>
        <translation>Самый &amp;громкий отрезок</translation>
    </message>
    <message>
        <source>Move the stretch to the 640 frames of most energy (Ctrl+L)</source>
        <translation>Перейти к 640 кадрам с наибольшей энергией (Ctrl+L)</translation>
    </message>
    <message>
        <source>&amp;More Sinusoids</source>
        <translation>&amp;Больше синусоид</translation>
    </message>
    <message>
        <source>&amp;Fewer Sinusoids</source>
        <translation>&amp;Меньше синусоид</translation>
    </message>
    <message>
        <source>Show &amp;Residual</source>
        <translation>Показать &amp;остаток</translation>
    </message>
    <message>
        <source>&amp;Full 16-bit Range</source>
        <translation>&amp;Весь 16-битный диапазон</translation>
    </message>
    <message>
        <source>Spectrum in &amp;dB</source>
        <translation>Спектр в &amp;дБ</translation>
    </message>
    <message>
        <source>&amp;About harmonics-lab</source>
        <translation>&amp;О программе harmonics-lab</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Недавние файлы</translation>
    </message>
    <message>
        <source>&amp;Stretch</source>
        <translation>&amp;Отрезок</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>S&amp;ound</source>
        <translation>&amp;Звук</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Save Rebuild as Sou&amp;nd…</source>
        <translation>Сохранить восстановление как &amp;звук…</translation>
    </message>
    <message>
        <source>Reset &amp;Layout</source>
        <translation>Восстановить &amp;расположение</translation>
    </message>
    <message>
        <source>Put the views back where they fit this screen</source>
        <translation>Вернуть панели туда, где они помещаются на этом экране</translation>
    </message>
    <message>
        <source>&amp;Guide</source>
        <translation>&amp;Руководство</translation>
    </message>
    <message>
        <source>What the views show and what N, order, entry and harmonic mean (F1)</source>
        <translation>Что показывают панели и что значат N, порядок, элемент и гармоника (F1)</translation>
    </message>
    <message>
        <source>What&apos;s &amp;This?</source>
        <translation>&amp;Что это?</translation>
    </message>
    <message>
        <source>&amp;Rebuild</source>
        <translation>Восс&amp;тановление</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Loudest stretch&lt;/b&gt;: moves the stretch to the 640 frames of the channel shown whose sum of squares is greatest, found over the whole file.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Самый громкий отрезок&lt;/b&gt;: переносит отрезок на те 640 кадров показанного канала, у которых сумма квадратов наибольшая во всём файле.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&amp;Explain the Focused Control</source>
        <translation>Объяснить &amp;элемент в фокусе</translation>
    </message>
    <message>
        <source>What the control with the keyboard focus does (Shift+F1)</source>
        <translation>Что делает элемент в фокусе клавиатуры (Shift+F1)</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>Сочетания &amp;клавиш</translation>
    </message>
    <message>
        <source>Every key of the lab, from the commands themselves</source>
        <translation>Все клавиши программы, прочитанные из самих команд</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Крупнее</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>&amp;Мельче</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>О&amp;бычный размер</translation>
    </message>
    <message>
        <source>Error as &amp;Share of the Signal</source>
        <translation>Ошибка в долях &amp;сигнала</translation>
    </message>
    <message>
        <source>The error curve in percent of the signal&apos;s RMS, as the status line says it</source>
        <translation>Кривая ошибки в процентах от среднеквадратичного значения сигнала, как в строке состояния</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation>Высота:</translation>
    </message>
    <message>
        <source>&amp;Presets</source>
        <translation>&amp;Готовые волны</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation>Рисование</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Explore how a sound is made of sinusoids, live.</source>
        <translation>Смотрите вживую, из каких синусоид складывается звук.</translation>
    </message>
    <message>
        <source>Sound file to open (default: the demo sound).</source>
        <translation>Звуковой файл (по умолчанию — демонстрационный звук).</translation>
    </message>
    <message>
        <source>harmonics-lab: one file at a time, not %1 (open the others from the window)</source>
        <translation>harmonics-lab: открывается один файл, а не %1 (остальные откройте из окна)</translation>
    </message>
</context>
</TS>
