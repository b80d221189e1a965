<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>drawing</name>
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
        <source>%1: cannot write: %2</source>
        <translation>%1: не удаётся записать: %2</translation>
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
</context>
<context>
    <name>lab::CoefficientTable</name>
    <message>
        <source>Coefficients</source>
        <translation>Коэффициенты</translation>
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
        <source>Number of sinusoids in the rebuild (+ and - change it anywhere)</source>
        <translation>Число синусоид в восстановлении (+ и - меняют его в любом месте окна)</translation>
    </message>
    <message>
        <source>N slider</source>
        <translation>Ползунок N</translation>
    </message>
    <message>
        <source>&amp;Order:</source>
        <translation>&amp;Порядок:</translation>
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
        <source>Which sinusoids come first in the rebuild</source>
        <translation>Какие синусоиды идут в восстановление первыми</translation>
    </message>
    <message>
        <source>&amp;Channel:</source>
        <translation>&amp;Канал:</translation>
    </message>
    <message>
        <source>&amp;Start frame:</source>
        <translation>&amp;Первый кадр:</translation>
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
</context>
<context>
    <name>lab::ErrorCurveView</name>
    <message>
        <source>Error curve</source>
        <translation>Кривая ошибки</translation>
    </message>
    <message>
        <source>Click or drag to choose N</source>
        <translation>Щёлкните или ведите, чтобы выбрать N</translation>
    </message>
</context>
<context>
    <name>lab::MainWindow</name>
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
        <source>Save Rebuild as &amp;Sound…</source>
        <translation>Сохранить восстановление как &amp;звук…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Loudest stretch</source>
        <translation>&amp;Самый громкий отрезок</translation>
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
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Reading the file</source>
        <translation>Чтение файла</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Очистить список</translation>
    </message>
    <message>
        <source>%1 cannot be opened.</source>
        <translation>Не удаётся открыть %1.</translation>
    </message>
    <message>
        <source>%1 — harmonics-lab</source>
        <translation>%1 — harmonics-lab</translation>
    </message>
    <message numerus="yes">
        <source>%1 Hz, %n channel(s), %2 s</source>
        <translation>
            <numerusform>%1 Гц, %n канал, %2 с</numerusform>
            <numerusform>%1 Гц, %n канала, %2 с</numerusform>
            <numerusform>%1 Гц, %n каналов, %2 с</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Sound</source>
        <translation>Открыть звук</translation>
    </message>
    <message>
        <source>Sound files (*.wav *.flac *.ogg *.oga *.opus *.aif *.aiff *.aifc *.au *.snd *.caf *.w64 *.rf64);;All files (*)</source>
        <translation>Звуковые файлы (*.wav *.flac *.ogg *.oga *.opus *.aif *.aiff *.aifc *.au *.snd *.caf *.w64 *.rf64);;Все файлы (*)</translation>
    </message>
    <message>
        <source>The channel could not be read.</source>
        <translation>Не удалось прочитать канал.</translation>
    </message>
    <message>
        <source>The stretch could not be read.</source>
        <translation>Не удалось прочитать отрезок.</translation>
    </message>
    <message>
        <source>harmonics-lab</source>
        <translation>harmonics-lab</translation>
    </message>
    <message>
        <source>No sound open</source>
        <translation>Звук не открыт</translation>
    </message>
    <message>
        <source>mix</source>
        <translation>смесь</translation>
    </message>
    <message>
        <source>channel %1</source>
        <translation>канал %1</translation>
    </message>
    <message>
        <source>frames %1..%2, %3</source>
        <translation>кадры %1..%2, %3</translation>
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
        <source>About harmonics-lab</source>
        <translation>О программе harmonics-lab</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;harmonics-lab&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Drag along a recording and watch its spectrum, its rebuild from N sinusoids and the error of that rebuild change as you go.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;harmonics-lab&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Ведите по записи и смотрите, как меняются её спектр, восстановление из N синусоид и ошибка этого восстановления.&lt;/p&gt;</translation>
    </message>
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
        <source>Volume</source>
        <translation>Громкость</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>No audio output device: nothing can be played.</source>
        <translation>Нет устройства вывода звука: играть не на чем.</translation>
    </message>
    <message>
        <source>Cannot play: %1.</source>
        <translation>Звук не играет: %1.</translation>
    </message>
    <message>
        <source>Playing the source (Space: the rebuild)</source>
        <translation>Звучит исходный отрезок (Пробел: восстановление)</translation>
    </message>
    <message>
        <source>Playing the rebuild from N = %1 (Space: the source)</source>
        <translation>Звучит восстановление из N = %1 (Пробел: исходный отрезок)</translation>
    </message>
</context>
<context>
    <name>lab::OverviewView</name>
    <message>
        <source>Overview</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Click or drag to move the stretch; the wheel zooms</source>
        <translation>Щёлкните или ведите, чтобы сдвинуть отрезок; колесо меняет масштаб</translation>
    </message>
</context>
<context>
    <name>lab::SignalView</name>
    <message>
        <source>Signal</source>
        <translation>Сигнал</translation>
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
</context>
<context>
    <name>lab::Summary</name>
    <message>
        <source>by amplitude</source>
        <translation>по амплитуде</translation>
    </message>
    <message>
        <source>by harmonic</source>
        <translation>по гармоникам</translation>
    </message>
    <message>
        <source>N = %1 of %2, %3: RMS error %4, largest error %5</source>
        <translation>N = %1 из %2, %3: СКО %4, наибольшая ошибка %5</translation>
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
</context>
</TS>
