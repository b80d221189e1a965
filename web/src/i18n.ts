// English and Russian: the desktop lab's own strings (lab/translations, read
// at build time) and the few that only the page has. The browser's language
// chooses; ?lang=en or ?lang=ru overrides it.

type Table = Record<string, string | string[]>;

const pageOnly: Table = {
    'Play source': 'Играть источник',
    'Play rebuild': 'Играть восстановление',
    Stop: 'Стоп',
    'Drop a WAV, FLAC, Ogg or MP3 file': 'Перетащите файл WAV, FLAC, Ogg или MP3',
    'lossy: the samples are those of this page’s decoder': 'с потерями: отсчёты — те, что даёт декодер этой страницы',
    'Mute harmonic %1': 'Выключить гармонику %1',
    'Solo harmonic %1': 'Соло гармоники %1',
    'Edit harmonic %1': 'Изменить гармонику %1',
    'Amplitude of harmonic %1': 'Амплитуда гармоники %1',
    'Phase of harmonic %1': 'Фаза гармоники %1',
    'An amplitude from 0 to %1 and a finite phase': 'Амплитуда от 0 до %1 и конечная фаза',
    'Export Picture (SVG)': 'Экспорт рисунка (SVG)',
    'Playing the rebuild (Space: the source)': 'Играет восстановление (Пробел: источник)',
    'The exact core is starting…': 'Точное ядро запускается…',
    'Draw on the signal with the mouse, a pen or a finger.': 'Рисуйте на сигнале мышью, пером или пальцем.',
};

let table: Table = {};
export let language: 'en' | 'ru' = 'en';

export async function loadLanguage(): Promise<void> {
    const asked = new URLSearchParams(location.search).get('lang') ?? navigator.language;
    language = asked.toLowerCase().startsWith('ru') ? 'ru' : 'en';
    document.documentElement.lang = language;
    if (language === 'en') return;
    const response = await fetch('ru.json');
    table = { ...((await response.json()) as Table), ...pageOnly };
}

// text with Qt's mnemonic ampersands dropped, as a page shows it.
function plain(text: string): string {
    return text.replace(/&(.)/g, '$1');
}

export function t(source: string, ...args: (string | number)[]): string {
    const found = table[source] ?? table[source.replace(/^(.)/, '&$1')];
    let text = plain(typeof found === 'string' && found !== '' ? found : source);
    args.forEach((a, i) => (text = text.replaceAll(`%${i + 1}`, String(a))));
    return text;
}

// Russian plural forms as Qt chooses them: one, few, many.
function pluralIndex(n: number): number {
    if (language !== 'ru') return n === 1 ? 0 : 1;
    if (n % 10 === 1 && n % 100 !== 11) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) return 1;
    return 2;
}

// A numerus string ("%n muted"); English has the source's one form.
export function tn(source: string, n: number): string {
    const found = table[source];
    const form = Array.isArray(found) ? (found[pluralIndex(n)] ?? source) : source;
    return form.replaceAll('%n', localInteger(n));
}

// The desktop's numbers in its locale: grouped digits and the locale's decimal sign.
function group(digits: string): string {
    const separator = language === 'ru' ? '\u00a0' : ',';
    return digits.replace(/\B(?=(\d{3})+(?!\d))/g, separator);
}

export function localInteger(n: number | string): string {
    const text = String(n);
    return text.startsWith('-') ? '-' + group(text.slice(1)) : group(text);
}

// The desktop's one rule for a number on screen: a fixed number of decimals,
// the exact value rounded half away from zero (toFixed rounds the exact binary
// value, as Qt does), a value that rounds to zero shown as 0, in the locale's form.
export function screenNumber(value: number, decimals: number): string {
    if (Math.abs(value) < 10 ** -decimals / 2) value = 0;
    const text = value.toFixed(decimals);
    const [whole = '', fraction] = text.split('.');
    const decimal = language === 'ru' ? ',' : '.';
    return localInteger(whole) + (fraction === undefined ? '' : decimal + fraction);
}

export function translatePage(): void {
    for (const element of document.querySelectorAll<HTMLElement>('[data-t]')) element.textContent = t(element.dataset.t!);
    for (const element of document.querySelectorAll<HTMLElement>('[aria-label]'))
        element.setAttribute('aria-label', t(element.getAttribute('aria-label')!));
}
