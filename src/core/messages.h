#pragma once

// Every fixed user-visible text of the application core, in one place, so that the
// requirement checker, the requirements dialog, the sampling-frequency dialog and the
// command line cannot drift apart. UTF-8.

#include <string_view>

namespace kalvorin::core::messages {

// Requirement checks, in the order the checker applies them.
inline constexpr std::string_view AskDA = "Задайте dA";
inline constexpr std::string_view AskA0 = "Задайте A0";
inline constexpr std::string_view RangeDA = "Интервал dA от 1.e-7 до 7";
inline constexpr std::string_view RangeA0 = "Интервал A0 от 3 до 150";
inline constexpr std::string_view RangeDp = "Интервал Dp от 1.55e-8 до 0.5533";
inline constexpr std::string_view RangeDs = "Интервал Ds от 3.2e-8 до 0.707";
inline constexpr std::string_view RangeD1 = "Интервал D1 от 5.7e-9 до 0.3824";
inline constexpr std::string_view RangeD2 = "Интервал D2 от 3.2e-8 до 0.707";
inline constexpr std::string_view RangeE1 = "Интервал E1 от 0.00015 до 2";
inline constexpr std::string_view RangeE2 = "Интервал E2 от 0.99 до 31622776";
inline constexpr std::string_view A0AboveDA = "A0 должно быть больше dA";
inline constexpr std::string_view AskF1 = "Задайте F1";
inline constexpr std::string_view F1AboveZero = "Задайте F1>0";
inline constexpr std::string_view AskF2 = "Задайте F2";
inline constexpr std::string_view F2AboveF1 = "F2 должно быть больше F1";
inline constexpr std::string_view AskF3 = "Задайте F3";
inline constexpr std::string_view F3AboveF2 = "F3 должно быть больше F2";
inline constexpr std::string_view AskF4 = "Задайте F4";
inline constexpr std::string_view F4AboveF3 = "F4 должно быть больше F3";
inline constexpr std::string_view SamplingAboveZero = "Задайте частоту дискретизации>0";
inline constexpr std::string_view F4BelowHalfSampling = "Задайте F4<частота дискретизации/2";
inline constexpr std::string_view F2BelowHalfSampling = "Задайте F2<частота дискретизации/2";

// The quick checks of the sampling-frequency dialog (a new sampling frequency against
// the edges of the design in place).
inline constexpr std::string_view DialogF4AboveHalfSampling = "F4>частота дискретизации/2";
inline constexpr std::string_view DialogF2AboveHalfSampling = "F2>частота дискретизации/2";

// A text that is not a number. The full message is
//   ConversionPrefix + text + ConversionMiddle + separator + ConversionSuffix,
// e.g. «"1.5" — не число: ожидается десятичный разделитель ","».
inline constexpr std::string_view ConversionPrefix = "\"";
inline constexpr std::string_view ConversionMiddle = "\" — не число: ожидается десятичный разделитель \"";
inline constexpr std::string_view ConversionSuffix = "\"";
// A paste into a number entry is taken whole or not at all, so that it never changes a
// number by dropping characters. A refused paste is
//   PasteRefusedPrefix + the pasted text + one of the two reasons,
// e.g. «Вставка отклонена: "1e-3" — не число: допускаются только цифры и один десятичный
// разделитель».
inline constexpr std::string_view PasteRefusedPrefix = "Вставка отклонена: \"";
inline constexpr std::string_view PasteRefusedNotNumber =
    "\" — не число: допускаются только цифры и один десятичный разделитель";
inline constexpr std::string_view PasteRefusedSecondSeparator = "\" — в числе уже есть десятичный разделитель";
// A text of the right shape whose value does not fit a double (1e400, a 400-digit
// number): ConversionPrefix + text + OutOfRangeSuffix,
// e.g. «"1e400" — число вне допустимого диапазона».
inline constexpr std::string_view OutOfRangeSuffix = "\" — число вне допустимого диапазона";

// The mark of a variant that the engine did not produce or the approximation excludes,
// and of a value that cannot be shown (not finite).
inline constexpr std::string_view Unavailable = "*******";

// Why a variant has no filter (the filter of a variant, its sections and its response).
inline constexpr std::string_view FilterVariantUnavailable = "Вариант недоступен: в таблице \"*******\"";
inline constexpr std::string_view FilterNoSuchVariant = "У ФНЧ и ФВЧ только варианты 1–7";
inline constexpr std::string_view FilterDegenerateTransition =
    "Переходная полоса варианта уже точности его частот: фильтр не определён";
inline constexpr std::string_view FilterToleranceOutOfRange = "Допуски варианта не задают фильтр";
inline constexpr std::string_view FilterOrderTooHigh = "Порядок варианта слишком велик для построения фильтра";
inline constexpr std::string_view FilterNotRepresentable =
    "Нули, полюсы или коэффициент усиления фильтра варианта выходят за пределы чисел двойной точности";
inline constexpr std::string_view FilterUnstable =
    "Полюсы фильтра варианта неотличимы от границы устойчивости при точности его частот";
inline constexpr std::string_view FilterMissesRow =
    "Фильтр варианта не выдерживает допусков строки на её граничных частотах: частоты строки не задают его";
// Why the scipy statement of a filter is a note instead: scipy.signal's cheby1 and ellip
// form 10^(rp/10) − 1 as written, which cancels for so small a ripple (and raises below
// about 1e-16 dB).
inline constexpr std::string_view ScipyRippleTooSmall =
    "scipy.signal не строит фильтр с такими малыми пульсациями (менее 1e-8 дБ): 10^(rp/10) − 1 теряет точность";
inline constexpr std::string_view FilterSectionsOutOfRange =
    "Коэффициенты звеньев выходят за пределы чисел двойной точности";

// The fixed-point realization of a variant (quantized sections, C headers).
inline constexpr std::string_view QuantizeAnalog = "Квантование коэффициентов — только для цифрового фильтра";
inline constexpr std::string_view QuantizeNoWordLength =
    "Ни при какой длине слова до 32 бит квантованный фильтр не выполняет требования";
inline constexpr std::string_view PlotQuantizedSeparator = ", ";  // "Вариант 3, 12 бит"
inline constexpr std::string_view PlotQuantizedBits = " бит";
// The coefficients window's "Реализация" tab and the table's tooltips.
inline constexpr std::string_view RealizationTab = "Реализация";
inline constexpr std::string_view RealizationWordLength = "Длина слова коэффициентов:";
inline constexpr std::string_view RealizationShortest = "минимальная";
inline constexpr std::string_view RealizationOnPlot = "Квантованная характеристика на графике";
inline constexpr std::string_view RealizationSaveHeader = "Сохранить заголовок C…";
inline constexpr std::string_view RealizationStable = "Квантованный фильтр устойчив";
inline constexpr std::string_view RealizationUnstable = "Квантованный фильтр НЕУСТОЙЧИВ";
inline constexpr std::string_view RealizationMeets = "требования выполняет";
inline constexpr std::string_view RealizationFails = "требования НЕ выполняет";
inline constexpr std::string_view RealizationDeviation = "наибольшее отклонение от строки варианта, дБ: ";
inline constexpr std::string_view RealizationShortestIs = "Кратчайшая длина слова: ";
inline constexpr std::string_view RealizationNoShortest = "Кратчайшая длина слова: нет (до 32 бит требования не выполняются)";
inline constexpr std::string_view CaptionShift = "F";
inline constexpr std::string_view CaptionWordLength = "B = ";
inline constexpr std::string_view CaptionFixedColumns[5] = {"b0", "b1", "b2", "a1", "a2"};
inline constexpr std::string_view HeaderFilterC = "Заголовок C: float, double и целые (*.h)";
inline constexpr std::string_view HeaderFilterCmsisF32 = "CMSIS-DSP f32: DF1 и DF2T (*.h)";
inline constexpr std::string_view HeaderFilterCmsisQ15 = "CMSIS-DSP q15: DF1 (*.h)";
inline constexpr std::string_view HeaderFilterCmsisQ31 = "CMSIS-DSP q31: DF1 (*.h)";

// Captions of the filter's tables (coefficients, zeros and poles, response).
inline constexpr std::string_view CaptionSection = "Звено";
inline constexpr std::string_view CaptionSectionColumns[6] = {"b0", "b1", "b2", "a0", "a1", "a2"};
inline constexpr std::string_view CaptionRoot = "Корень";
inline constexpr std::string_view CaptionZero = "нуль";
inline constexpr std::string_view CaptionPole = "полюс";
inline constexpr std::string_view CaptionGain = "k";
inline constexpr std::string_view CaptionLog10Gain = "log10 k";
inline constexpr std::string_view CaptionFrequency = "f";
inline constexpr std::string_view CaptionAttenuation = "A, дБ";
inline constexpr std::string_view CaptionPhase = "φ, рад";
inline constexpr std::string_view CaptionGroupDelay = "τ, с";
// The time responses' blocks: the sample, its time, h or g, the Dirac weight of an analog
// impulse response.
inline constexpr std::string_view CaptionSample = "n";
inline constexpr std::string_view CaptionTime = "t";
inline constexpr std::string_view CaptionImpulse = "h";
inline constexpr std::string_view CaptionStep = "g";
inline constexpr std::string_view CaptionDirac = "δ(t)";

// The offer of lower-order bandstop passband edges. The hint is
//   BandstopHintOrder + order + BandstopHintF1 + F1 text + BandstopHintF4 + F4 text,
// e.g. "Порядок можно снизить до 40, если принять границы полос пропускания
// F1 = 0.1475836, F4 = 0.6"; the action that takes the edges is BandstopTakeEdges.
inline constexpr std::string_view BandstopHintOrder = "Порядок можно снизить до ";
inline constexpr std::string_view BandstopHintF1 = ", если принять границы полос пропускания F1 = ";
inline constexpr std::string_view BandstopHintF4 = ", F4 = ";
inline constexpr std::string_view BandstopTakeEdges = "Принять эти границы";

// The help button: the document's file name, and what the button says when it finds no
// document (the directories it searched follow, one a line) or the desktop cannot open
// the one it found (its path follows).
inline constexpr std::string_view HelpDocumentName = "Kalvorin2_Help.pdf";
inline constexpr std::string_view HelpNotFound =
    "Справочный документ Kalvorin2_Help.pdf не найден. Он искался в папках:";
inline constexpr std::string_view HelpNotOpened =
    "Справочный документ не удалось открыть: не найдена программа просмотра PDF "
    "(xdg-open или другая, связанная с этим типом файлов). Документ:";

// Fixed captions of the table.
inline constexpr std::string_view CaptionVariant = "Вариант";
inline constexpr std::string_view CaptionRequirement = "Исходный";
inline constexpr std::string_view CaptionEdges[4] = {"F1", "F2", "F3", "F4"};

// The saved-requirement file (requirement_file.h). A message about a file is
//   FilePrefix + file name + FileSuffix + one of the reasons below.
inline constexpr std::string_view FilePrefix = "Файл «";
inline constexpr std::string_view FileSuffix = "»:\n";
inline constexpr std::string_view FileUnreadable = "не удалось прочитать файл";
inline constexpr std::string_view FileNotWritten = "не удалось записать файл";
// Why a file was not written (file_write_reason.h): FileNotWritten [+ FileReasonSeparator +
// one of these] + FileOldKept, e.g. «не удалось записать файл: на диске нет места. Прежний
// файл не изменён».
inline constexpr std::string_view FileReasonSeparator = ": ";
inline constexpr std::string_view FileNoSpace = "на диске нет места";
inline constexpr std::string_view FileQuotaExceeded = "превышена дисковая квота";
inline constexpr std::string_view FileSizeLimit = "превышен предел размера файла";
inline constexpr std::string_view FileNoWritePermission = "нет прав на запись";
inline constexpr std::string_view FileReadOnlySystem = "диск только для чтения";
inline constexpr std::string_view FileNoFolder = "папка не найдена";
inline constexpr std::string_view FileInputOutput = "ошибка ввода-вывода";
inline constexpr std::string_view FileOldKept = ". Прежний файл не изменён";
// Why a file was not opened (bounded_file.h).
inline constexpr std::string_view FileNotFound = "файл не найден";
inline constexpr std::string_view FileNoReadPermission = "нет прав на чтение файла";
inline constexpr std::string_view FileIsDirectory = "это папка, а не файл";
inline constexpr std::string_view FileNotRegular = "это не обычный файл (устройство, канал или сокет): не прочитан";
inline constexpr std::string_view FileTooLarge = "файл больше 1 МиБ: это не файл требований";
// A requirement file of no bytes, or of nothing but blanks and line ends.
inline constexpr std::string_view FileEmpty = "файл пуст: в нём нет требований";
// The requirement object (requirement_object.h), wherever it comes from: a batch line, a
// saved file or the command line's options. A value's fault is
//   ObjectBadValue + "key" [+ ObjectBadValueDetail + what the key takes],
// e.g. «недопустимое значение ключа "order": ожидается целое число от 0 до 1000, а не "5000"».
inline constexpr std::string_view ObjectTooLong = "больше 1 МиБ (1048576 байт): не прочитано";
inline constexpr std::string_view ObjectNotJson = "это не JSON (ошибка в байте ";  // + byte + ")"
inline constexpr std::string_view ObjectNumberOutOfRange = "число вне допустимого диапазона (байт ";  // + byte + ")"
inline constexpr std::string_view ObjectTooDeep = "вложенность глубже 16 уровней";
inline constexpr std::string_view ObjectNotObject = "это не объект JSON с требованиями";
inline constexpr std::string_view ObjectDuplicateKey = "ключ ";  // + "key" + ObjectDuplicateKeySuffix
inline constexpr std::string_view ObjectDuplicateKeySuffix = " задан дважды";
inline constexpr std::string_view ObjectUnknownKey = "неизвестный ключ ";  // + "key"
inline constexpr std::string_view ObjectMissingKey = "нет ключа ";         // + "key"
inline constexpr std::string_view ObjectBadValue = "недопустимое значение ключа ";  // + "key"
inline constexpr std::string_view ObjectBadValueDetail = ": ";
inline constexpr std::string_view ObjectOneOf = ", допустимы ";  // "the value" + this + "a|b|c"
inline constexpr std::string_view ObjectNumberOrText = "ожидается число или строка";
inline constexpr std::string_view ObjectEdgesArray = "ожидается массив частот";
inline constexpr std::string_view ObjectEdgeNumberOrText = "каждая частота — число или строка";
// ObjectEdgesOf + kind + " " + count + ObjectEdgesCount + "F1,F2" + ObjectEdgesGiven + given
inline constexpr std::string_view ObjectEdgesOf = "у ";
inline constexpr std::string_view ObjectEdgesCount = " частоты (";
inline constexpr std::string_view ObjectEdgesGiven = "), задано ";
// ObjectWholeNumberFrom + lo + ObjectWholeNumberTo + hi + ObjectNotThis + "text"
inline constexpr std::string_view ObjectWholeNumberFrom = "ожидается целое число от ";
inline constexpr std::string_view ObjectWholeNumberTo = " до ";
inline constexpr std::string_view ObjectNotThis = ", а не ";
inline constexpr std::string_view ObjectOrMin = " или min";
inline constexpr std::string_view ObjectOrAuto = " или auto";  // the length of "impulse", "step"
inline constexpr std::string_view ObjectVariantAlone =
    "ключ \"variant\" выбирает вариант для \"filter\", \"response\" или формата scipy: без них он не нужен";
inline constexpr std::string_view ObjectLadderWithFilter =
    "ключ \"ladder\" не сочетается с \"variant\", \"filter\", \"response\" и форматами scipy, c, cmsis";
inline constexpr std::string_view ObjectLadderWithOrder =
    "лестница порядков (\"ladder\") начинается с минимального порядка: \"order\" с ней не задаётся";
inline constexpr std::string_view ObjectWordLengthAlone =
    "ключ \"wordlength\" — для \"filter\": \"sos\" или формата c";
inline constexpr std::string_view ObjectAllWithoutLadder =
    "approx \"all\" — только для лестницы порядков (\"ladder\")";
inline constexpr std::string_view ObjectFieldsOrderAlone =
    "fields \"order\" — только минимальный порядок: без \"order\", \"ladder\", \"variant\", \"filter\" и \"response\"";
inline constexpr std::string_view ObjectFieldsNumbersLadder =
    "fields \"numbers\" — для проекта, а не для лестницы порядков (\"ladder\")";
// ObjectResponseTooLarge + variants + " x " + points + ObjectResponseTooLargeSuffix
inline constexpr std::string_view ObjectResponseTooLarge =
    "точек отклика, умноженных на число вариантов, должно быть не больше 1000000, а задано ";
inline constexpr std::string_view ObjectResponseTooLargeSuffix = " (выберите один вариант или меньше точек)";
// + the file's version + FileNewerVersionMiddle + the version this program reads
inline constexpr std::string_view FileNewerVersion = "файл записан более новой версией программы (формат ";
inline constexpr std::string_view FileNewerVersionMiddle = ", эта версия читает формат ";
inline constexpr std::string_view FileNewerVersionSuffix = ")";

// The desktop program's hints: the sampling frequency of the design shown, why the order
// box is locked, and what the rows on screen belong to.
inline constexpr std::string_view ShownSamplingFrequency = "Fд = ";
inline constexpr std::string_view OrderBoxTip = "Порядок фильтра: N для ФНЧ и ФВЧ, 2N для ПФ и РФ";
inline constexpr std::string_view OrderLockedTip =
    "Порядок можно менять после того, как исходные параметры заданы кнопкой «Исходные параметры»";
inline constexpr std::string_view OrderLockedForNewChoiceTip =
    "Порядок заблокирован, пока не приняты исходные параметры выбранного фильтра";
inline constexpr std::string_view RowsOfLastAcceptedRequirement =
    "Исходные параметры не приняты: в таблице варианты последних принятых";
inline constexpr std::string_view RowsOfOtherChoicesCleared =
    "Исходные параметры не приняты: варианты прежнего фильтра убраны из таблицы";

// The table's context menu.
inline constexpr std::string_view CopySelection = "Копировать";
inline constexpr std::string_view CopyExactValues = "Копировать точные значения";
inline constexpr std::string_view CopyWholeTable = "Копировать всю таблицу";

// The response pane of the desktop program.
inline constexpr std::string_view PlotHint =
    "Расчёта нет. Задайте требования («Исходные параметры» или Ctrl+O), и здесь появится "
    "характеристика выбранного варианта.";
inline constexpr std::string_view PlotAxisFrequency = "Частота";
inline constexpr std::string_view PlotAxisAttenuation = "Затухание, дБ";
// Short: a vertical axis title longer than the smallest chart is elided; the view
// selector names the view in full.
inline constexpr std::string_view PlotAxisGroupDelay = "τгр";
inline constexpr std::string_view PlotAxisSecondsSuffix = ", с";  // after τгр for a digital design
inline constexpr std::string_view PlotViewAttenuation = "Затухание";
inline constexpr std::string_view PlotViewPassband = "Полоса пропускания";
inline constexpr std::string_view PlotViewGroupDelay = "Групповое время задержки";
inline constexpr std::string_view PlotLogScale = "Логарифмическая шкала";
inline constexpr std::string_view PlotVariant = "Вариант ";  // + the variant's number
inline constexpr std::string_view PlotNoteSeparator = ": ";  // "Вариант N" + this + why it has no curve

// The views of the phase, the poles and zeros and the time responses.
inline constexpr std::string_view PlotViewPhase = "Фаза";
inline constexpr std::string_view PlotViewPhaseDelay = "Фазовая задержка";
inline constexpr std::string_view PlotViewPoleZero = "Нули и полюсы";
inline constexpr std::string_view PlotViewImpulse = "Импульсная характеристика";
inline constexpr std::string_view PlotViewStep = "Переходная характеристика";
inline constexpr std::string_view PlotAxisPhaseRadians = "φ, рад";
inline constexpr std::string_view PlotAxisPhaseDegrees = "φ, °";
inline constexpr std::string_view PlotAxisPhaseDelay = "τф";
inline constexpr std::string_view PlotAxisSamplesSuffix = ", отсч.";  // after τгр, τф in samples
inline constexpr std::string_view PlotAxisTime = "Время";
inline constexpr std::string_view PlotAxisTimeSeconds = "Время, с";
inline constexpr std::string_view PlotAxisImpulse = "h(t)";
inline constexpr std::string_view PlotAxisStep = "g(t)";
inline constexpr std::string_view PlotAxisReal = "Re";
inline constexpr std::string_view PlotAxisImaginary = "Im";
inline constexpr std::string_view PlotDegrees = "Градусы";
inline constexpr std::string_view PlotDelayInSamples = "В отсчётах";
inline constexpr std::string_view PlotZeros = "Нули";
inline constexpr std::string_view PlotPoles = "Полюсы";
inline constexpr std::string_view PlotQuantizedPoles = "Полюсы после квантования";
inline constexpr std::string_view PlotSamplesAuto = "авто";      // the time responses' length box at 0
inline constexpr std::string_view PlotSamplesPrefix = "Отсчётов: ";
inline constexpr std::string_view PlotResetZoom = "Сбросить масштаб";
inline constexpr std::string_view PlotSaveImage = "Сохранить изображение…";
inline constexpr std::string_view PlotImage = "Изображение";  // the button of the two below
inline constexpr std::string_view PlotCopyImage = "Копировать изображение";
inline constexpr std::string_view PlotImageFilter = "Изображение PNG (*.png);;Изображение SVG (*.svg)";
inline constexpr std::string_view PlotImageSaveFailed = "Не удалось записать изображение: ";  // + the path
// A time response whose tail did not fall below −120 dB of its peak within its samples.
inline constexpr std::string_view PlotNoteNotDecayed = "показаны первые отсчёты, хвост не затух до −120 дБ";
// The weight of the Dirac impulse at t = 0 in an analog impulse response: + the number.
inline constexpr std::string_view PlotNoteDirac = "в момент 0 ещё импульс Дирака с весом ";
// The comparison window.
inline constexpr std::string_view ComparisonTitle = "Сравнение";
inline constexpr std::string_view ComparisonApproximation = "Аппроксимация";
inline constexpr std::string_view ComparisonSteps = "Шагов порядка:";
inline constexpr std::string_view ComparisonQuantity = "На графике:";
inline constexpr std::string_view ComparisonComputing = "Расчёт…";
inline constexpr std::string_view ComparisonNoDesign = "Нет расчёта для сравнения: задайте требования.";
inline constexpr std::string_view ComparisonCopy = "Копировать";
inline constexpr std::string_view ComparisonSaveCsv = "Сохранить CSV…";
inline constexpr std::string_view ComparisonCsvFilter = "CSV (*.csv)";
inline constexpr std::string_view FileWriteFailed = "Не удалось записать файл: ";  // + the path
inline constexpr std::string_view ComparisonHintDoubleClick =
    "Двойной щелчок по строке рассчитывает эту аппроксимацию и этот порядок в главном окне.";

// The cursor's read-out: "полюс"/"нуль" of the nearest root, its multiplicity after "×".
inline constexpr std::string_view PlotCursorPole = "полюс";
inline constexpr std::string_view PlotCursorZero = "нуль";
inline constexpr std::string_view TimeResponseUnavailable = "у фильтра нет звеньев для расчёта во времени";
inline constexpr std::string_view TimeResponseAnalogOrder =
    "временные характеристики аналогового фильтра строятся до порядка 200";


// The coefficients window.
inline constexpr std::string_view CoefficientWindowTitle = "Коэффициенты";

// The status bar's warning when the order shown leaves every variant without a filter.
inline constexpr std::string_view NoVariantHasAFilter =
    "При этом порядке ни у одного варианта нет фильтра: коэффициенты и график недоступны";
// The question before unsaved changes of the requirement are lost (closing the window).
inline constexpr std::string_view SaveChangesQuestion = "Требования изменены. Сохранить их?";

// The status bar's note after "Копировать как Python".
inline constexpr std::string_view ScipyCopied = "Оператор scipy.signal скопирован в буфер обмена";

// The reason after a recent file that is no longer there (FileMessage gives the name).
inline constexpr std::string_view RecentFileGone = "файла больше нет, он убран из списка недавних";

// After opening a file whose order the order box does not hold (+ the order designed).
inline constexpr std::string_view FileOrderBelowMinimal =
    "Порядок в файле ниже минимального порядка требований; задан минимальный порядок ";
inline constexpr std::string_view FileOrderMadeEven =
    "Порядок в файле нечётный, а порядок ПФ и РФ чётный; задан порядок ";
// After an odd order typed into the order box of a band kind (+ the even order above it,
// which is designed and shown).
inline constexpr std::string_view BoxOrderMadeEven = "Порядок ПФ и РФ чётный; задан следующий чётный порядок ";

// The accepting button of the program's message boxes and of the sampling-frequency
// dialog: one spelling everywhere.
inline constexpr std::string_view OkButton = "Ok";

// The sampling dialog's edge message with its numbers:
//   message + " (" + edge + " = " + F + ", Fд/2 = " + Fs/2 + ")", e.g.
//   «F4>частота дискретизации/2 (F4 = 3000, Fд/2 = 3000)».
inline constexpr std::string_view HalfSamplingNumbersOpen = " (";
inline constexpr std::string_view HalfSamplingNumbersIs = " = ";
inline constexpr std::string_view HalfSamplingNumbersHalf = ", Fд/2 = ";
inline constexpr std::string_view HalfSamplingNumbersClose = ")";

}  // namespace kalvorin::core::messages
