// The page: one exploration shown in views that the core's worker feeds.
import { language, loadLanguage, localInteger, screenNumber, t, tn, translatePage } from './i18n';
import type { FromWorker, Intent, Order, Shown, SourceKind, WaveParameters, WaveShape } from './protocol';
import { Changed, HighestHarmonic, SampleCount, Term, TermColumns, WaveShapes } from './protocol';
import { readSound, type SoundData } from './sound_file';
import { LoopPlayer, renderLoop } from './sound';
import * as views from './views';
import { writeWav } from './wav_writer';

const DefaultN = 12;
// Decimals on screen, as the desktop lab shows them.
const RmsDecimals = 1;
const HzDecimals = 1;
const CoefficientDecimals = 3; // cos, sin and amplitude alike
const PhaseDecimals = 2;
const StretchStep = SampleCount; // Page Up/Down

const $ = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;
const signalCanvas = $<HTMLCanvasElement>('signal');
const overviewCanvas = $<HTMLCanvasElement>('overview');
const spectrumCanvas = $<HTMLCanvasElement>('spectrum');
const errorsCanvas = $<HTMLCanvasElement>('errors');
const componentsCanvas = $<HTMLCanvasElement>('components');
const nSlider = $<HTMLInputElement>('n-slider');
const nField = $<HTMLInputElement>('n-field');
const orderBox = $<HTMLSelectElement>('order');
const channelBox = $<HTMLSelectElement>('channel');
const statusLine = $<HTMLParagraphElement>('status');
const playingLine = $<HTMLParagraphElement>('playing');
const message = $<HTMLParagraphElement>('message');
const table = $<HTMLTableElement>('table');

type SourceName = 'file' | 'wave' | 'drawn';
const SourceNames: SourceName[] = ['file', 'wave', 'drawn'];

// What the page shows of the document (its latest snapshot) and what it last asked for.
interface State {
    sound: SoundData | null;
    fileName: string;
    envelope: Int16Array | null;
    start: number; // the latest asked for
    channel: number;
    n: number;
    order: Order;
    source: SourceName;
    wave: WaveParameters;
    switches: number[];
}

const state: State = {
    sound: null,
    fileName: '',
    envelope: null,
    start: 0,
    channel: 1,
    n: DefaultN,
    order: 0,
    source: 'file',
    wave: { shape: 'square', cycles: 4, amplitude: 16000, phaseDeg: 0, duty: 0.5, seed: 1 },
    switches: new Array<number>(HighestHarmonic + 1).fill(0),
};

let shown: Shown | null = null;
let sweep: Float64Array | null = null;
let terms: Float64Array | null = null; // the table's numbers, TermColumns an entry
let notes: string[] = [];
let marks: Uint8Array = new Uint8Array(HighestHarmonic + 1);
let csvWaiting: ((csv: string) => void)[] = [];
let componentsShown: NonNullable<Shown['components']> = [];
let componentsDirty = false; // new components to paint
let range = 32768;
let shownCount = 0;
let lastShownMs = 0; // from asking for the latest view to the end of its show()
let lastAsked = -1; // when the latest view was asked for
let lastParts: Record<string, number> = { compute: 0, paint: 0 }; // of the latest view: the worker's part and the page's
let showEnded = 0; // when show() finished the latest view
let paintedCount = 0; // views whose frame the browser has painted
let lastPainted = { ms: 0, frame: 0, wait: 0 }; // the latest painted view: from its ask; the frame's rendering; the idle wait for it
let firstStatusMs = 0; // from the page's start to the first status line
let drawing = false;
let waveUses: number[] = [];
let filesReading = 0; // files being read by the page, not yet asked of the document
let lastErrorSent = -1; // when the ask that the latest error answers was made
const player = new LoopPlayer();
let playingWhat: 'source' | 'rebuild' | null = null;
const worker = new Worker('worker.js', { type: 'module' });

function rate(): number {
    return shown?.rate || state.sound?.rate || 44100;
}

// Asks the document for a change; the latest ask is what idle() waits for.
function ask(intent: Intent, transfer: Transferable[] = []) {
    lastAsked = performance.now();
    worker.postMessage({ ...intent, sent: lastAsked }, transfer);
}

// The status line, in the desktop's words and number forms.
function summaryText(s: Shown): string {
    const [n = '', highest = '', rms = '', largest = '', mutedText = '0', soloedText = '0'] = s.summary;
    let orderText = t(s.order === 1 ? 'by amplitude' : 'by harmonic');
    const muted = Number(mutedText);
    const soloed = Number(soloedText);
    if (muted > 0) orderText += tn(', %n muted', muted);
    if (soloed > 0) orderText += tn(', %n soloed', soloed);
    return t(
        'N = %1 of %2, %3: RMS error %4, largest error %5',
        localInteger(n),
        localInteger(highest),
        orderText,
        screenNumber(Number(rms), RmsDecimals),
        localInteger(largest),
    );
}

const TextColumns = 8; // entry .. note; then the switches
const cellTexts: Text[][] = []; // [entry][column]
const cellShown: string[][] = []; // the text each holds
const tableRows: HTMLTableRowElement[] = []; // [entry]
// The rows come in groups (a tbody each) that the browser skips whole, layout
// and paint, while out of sight: fewer groups to watch than rows.
const RowsAGroup = 16;

function buildTable() {
    const groups: HTMLTableSectionElement[] = [];
    for (let entry = 0; entry <= HighestHarmonic; ++entry) {
        if (entry % RowsAGroup === 0) {
            const group = document.createElement('tbody');
            group.setAttribute('role', 'rowgroup');
            groups.push(group);
        }
        const group = groups[groups.length - 1]!;
        const tr = document.createElement('tr');
        // Roles said outright: the rows are laid out as grids (style.css), and
        // some browsers take a table's roles from its layout.
        tr.setAttribute('role', 'row');
        // A text node a cell, its text set in place: no nodes made on a change.
        const texts: Text[] = [];
        for (let c = 0; c < TextColumns; ++c) {
            const td = document.createElement('td');
            td.setAttribute('role', 'cell');
            texts.push(td.appendChild(document.createTextNode('')));
            tr.appendChild(td);
        }
        cellTexts.push(texts);
        cellShown.push(new Array<string>(TextColumns).fill(''));
        const cell = document.createElement('td');
        cell.setAttribute('role', 'cell');
        const mute = document.createElement('button');
        mute.type = 'button';
        mute.textContent = 'M';
        mute.dataset.action = 'mute';
        const solo = document.createElement('button');
        solo.type = 'button';
        solo.textContent = 'S';
        solo.dataset.action = 'solo';
        const edit = document.createElement('button');
        edit.type = 'button';
        edit.textContent = 'E';
        edit.dataset.action = 'edit';
        const mark = document.createElement('span');
        mark.className = 'mark';
        cell.append(mute, ' ', solo, ' ', edit, ' ', mark);
        tr.appendChild(cell);
        group.appendChild(tr);
        group.style.setProperty('--rows', String(group.rows.length)); // its height while skipped
        tableRows.push(tr);
    }
    reserveTableWidth(tableRows[0]!); // before the rows are in
    table.append(...groups);
}

// The width of each column with the widest texts it can show (16-bit samples'
// coefficients, half a 384 kHz rate, an edited mark) in the page's language:
// the rows are grids of these columns (style.css), and the layout gives the
// table's pane their sum, every column in sight, none scrolled to. Measured
// once, before the rows are in, on a copy of the header and one row laid out
// as a table; in rem, as the table's type scales with the projector's larger text.
const WidestNote = 'C♯-1 −50¢'; // a note's most characters, with its cents
function reserveTableWidth(first: HTMLTableRowElement) {
    const pane = $('table-pane');
    const copy = document.createElement('table');
    copy.setAttribute('aria-hidden', 'true');
    copy.style.cssText = 'position: absolute; visibility: hidden; width: max-content';
    const row = first.cloneNode(true) as HTMLTableRowElement;
    const widest = [
        localInteger(HighestHarmonic),
        screenNumber(HighestHarmonic, 0),
        screenNumber(192000, HzDecimals),
        screenNumber(-65536, CoefficientDecimals),
        screenNumber(-65536, CoefficientDecimals),
        screenNumber(65536, CoefficientDecimals),
        screenNumber(-179.99, PhaseDecimals),
        WidestNote,
    ];
    widest.forEach((text, c) => (row.cells[c]!.textContent = text));
    row.querySelector('.mark')!.textContent = t('edited');
    const body = document.createElement('tbody');
    body.appendChild(row);
    copy.append(table.tHead!.cloneNode(true), body);
    pane.appendChild(copy);
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    const inRem = (px: number) => Math.ceil((px / rem) * 1000) / 1000; // never narrower than measured
    const width = copy.getBoundingClientRect().width;
    const columns = Array.from(row.cells, (cell) => inRem(cell.getBoundingClientRect().width));
    const gutter = pane.offsetWidth - pane.clientWidth; // the scroll bar's room (kept, stable) and borders
    copy.remove();
    const root = document.documentElement.style;
    root.setProperty('--table-columns-width', `${inRem(width)}rem`);
    root.setProperty('--table-width', `calc(${inRem(width)}rem + ${gutter}px)`);
    // Room beyond the columns' own is shared as a table shares it, in proportion to their widths.
    root.setProperty('--table-columns', columns.map((w) => `minmax(${w}rem, ${w}fr)`).join(' '));
}

const term = (entry: number, column: number) => terms![entry * TermColumns + column]!;

// The table's text changes with the tables, its marks (the document's: shaded
// entries 0..N, greyed ones left out) with N and the switches.
function fillTable(tablesChanged: boolean) {
    if (!terms) return;
    for (let entry = 0; entry <= HighestHarmonic; ++entry) {
        const tr = tableRows[entry];
        if (!tr) continue;
        if (tablesChanged) {
            const texts = [
                localInteger(entry),
                screenNumber(term(entry, Term.Harmonic), 0),
                screenNumber(term(entry, Term.Hz), HzDecimals),
                screenNumber(term(entry, Term.Cos), CoefficientDecimals),
                screenNumber(term(entry, Term.Sin), CoefficientDecimals),
                screenNumber(term(entry, Term.Amplitude), CoefficientDecimals),
                screenNumber(term(entry, Term.Phase), PhaseDecimals),
                notes[entry] ?? '',
            ];
            const shownTexts = cellShown[entry]!;
            for (let c = 0; c < TextColumns; ++c) {
                if (shownTexts[c] === texts[c]) continue;
                shownTexts[c] = texts[c]!;
                cellTexts[entry]![c]!.data = texts[c]!;
            }
            const harmonic = String(term(entry, Term.Harmonic));
            if (tr.dataset.harmonic !== harmonic) {
                tr.dataset.harmonic = harmonic;
                const [mute, solo, edit] = tr.querySelectorAll('button');
                mute!.setAttribute('aria-label', t('Mute harmonic %1', harmonic));
                solo!.setAttribute('aria-label', t('Solo harmonic %1', harmonic));
                edit!.setAttribute('aria-label', t('Edit harmonic %1', harmonic));
            }
        }
        const m = marks[entry]!;
        const className = ((m & 2) !== 0 ? 'used' : '') + ((m & 4) !== 0 ? ' off' : '');
        if (tr.className !== className) tr.className = className;
        const s = state.switches[Number(tr.dataset.harmonic)] ?? 0;
        const pressed = String(s);
        if (tr.dataset.pressed !== pressed) {
            tr.dataset.pressed = pressed;
            const [mute, solo] = tr.querySelectorAll('button');
            mute!.setAttribute('aria-pressed', String((s & 1) !== 0));
            solo!.setAttribute('aria-pressed', String((s & 2) !== 0));
            tr.cells[8]!.querySelector('.mark')!.textContent = (s & 4) !== 0 ? t('edited') : '';
        }
    }
}

function paint() {
    if (!shown) return;
    views.paintSignal(signalCanvas, shown.source, shown.rebuilt, range, periodic(), t('jump %1', localInteger(views.jumpOf(shown.source))));
    if (terms) views.paintSpectrum(spectrumCanvas, terms, marks, spectrumMark());
    if (sweep) views.paintErrors(errorsCanvas, sweep, shown.n);
    if (componentsDirty) views.paintComponents(componentsCanvas, componentsShown);
    componentsDirty = false;
    paintOverview();
}

// The overview changes only with the file, the stretch and the source.
let overviewShown = '';
function paintOverview(force = false) {
    const key = `${state.fileName}|${state.source}|${shown?.start ?? -1}`;
    if (key === overviewShown && !force) return;
    overviewShown = key;
    const start = shown?.start ?? 0;
    views.paintOverview(overviewCanvas, state.source === 'file' ? state.envelope : null, start, state.sound?.frameCount ?? 0);
}

function repaint() {
    componentsDirty = true;
    paint();
    paintOverview(true);
}

function show(s: Shown) {
    const began = performance.now();
    shown = s;
    // An answer to an older ask would take back the steps asked since (+ pressed twice quickly).
    if (s.sent === lastAsked) {
        state.n = s.n;
        state.order = s.order;
    }
    state.source = SourceNames[s.kind]!;
    state.switches = Array.from(s.switches);
    if ((s.changes & (Changed.File | Changed.Stretch | Changed.Channel)) !== 0 && !s.busy) {
        state.start = s.requestedStart;
        state.channel = s.channel;
    }
    if (s.sent === lastAsked) syncControls(s); // never against an ask still on its way
    if (s.terms !== null) {
        terms = s.terms;
        notes = s.notes ?? [];
    }
    marks = s.marks;
    if (s.components) {
        componentsShown = s.components;
        componentsDirty = true;
    }
    if (s.sweep) sweep = s.sweep;
    if (s.envelope) {
        state.envelope = s.envelope;
        overviewShown = ''; // repaint it
    }
    if (!drawing) range = views.signalRange(s.source, s.rebuilt);
    paint();
    fillTable(s.terms !== null);
    statusLine.textContent = summaryText(s);
    describeViews(s);
    $<HTMLButtonElement>('undo').disabled = (s.drawSteps & 1) === 0;
    $<HTMLButtonElement>('redo').disabled = (s.drawSteps & 2) === 0;
    if (playingWhat) player.play(playingWhat === 'source' ? s.source : s.rebuilt, rate());
    shownCount += 1;
    if (firstStatusMs === 0) firstStatusMs = performance.now();
    showEnded = performance.now();
    lastShownMs = showEnded - s.sent;
    lastParts = { compute: s.computeMs, paint: showEnded - began };
    awaitFrame();
    if (s.sent > lastErrorSent) message.textContent = '';
    if (s.shapingReset) showNotice(t('Another file: no harmonic is muted, soloed or edited.'));
}

// A view is on screen once the browser has rendered the frame after show():
// a message posted from a frame callback runs once that frame's style, layout,
// paint and commit are done. The frame's time (its display refresh) tells the
// wait for the frame to begin apart from the work.
const framePainted = new MessageChannel();
let frameAsked = false;

function awaitFrame() {
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame((frameTime) => framePainted.port2.postMessage({ count: shownCount, sent: shown?.sent ?? 0, showEnded, frameTime }));
}

framePainted.port1.onmessage = (event: MessageEvent<{ count: number; sent: number; showEnded: number; frameTime: number }>) => {
    const now = performance.now();
    const { count, sent, showEnded: ended, frameTime } = event.data;
    frameAsked = false;
    paintedCount = count;
    lastPainted = { ms: now - sent, frame: now - Math.max(frameTime, ended), wait: Math.max(0, frameTime - ended) };
    if (shownCount > paintedCount) awaitFrame(); // a view shown after that frame began
};

// The controls say what the document shows.
// A field is written only when its value differs: writing one, even the same
// value, has the browser's form machinery look at the page (a forced layout).
function syncControls(s: Shown) {
    const write = (field: HTMLInputElement | HTMLSelectElement, value: string) => {
        if (field.value !== value) field.value = value;
    };
    write(nSlider, String(s.n));
    if (document.activeElement !== nField) write(nField, String(s.n)); // never under the typing hand
    write(orderBox, String(s.order));
    if (state.sound) write(channelBox, String(s.channel));
    const kind = SourceNames[s.kind]!;
    for (const radio of document.querySelectorAll<HTMLInputElement>('input[name=source]'))
        if (radio.checked !== (radio.value === kind)) radio.checked = radio.value === kind;
    $('wave-controls').hidden = kind !== 'wave';
    $('draw-controls').hidden = kind !== 'drawn';
    overviewCanvas.setAttribute('aria-valuenow', String(s.start));
    overviewCanvas.setAttribute('aria-valuetext', `${t('frame')} ${s.start}`);
}


worker.onmessage = (event: MessageEvent<FromWorker>) => {
    const m = event.data;
    if (m.type === 'shown') show(m);
    else if (m.type === 'csv') {
        for (const done of csvWaiting.splice(0)) done(m.csv);
    } else if (m.type === 'refused') {
        message.textContent = t('An amplitude from 0 to %1 and a finite phase', localInteger(m.most));
        lastErrorSent = m.sent;
    } else if (m.type === 'error') {
        message.textContent = m.message;
        lastErrorSent = m.sent;
    }
    else {
        waveUses = m.waveUses;
        showWaveFields();
    }
};

// The views described in words for screen readers, as the desktop lab describes them.
function describeViews(s: Shown) {
    const n = s.n;
    signalCanvas.setAttribute(
        'aria-label',
        state.source === 'drawn' ? `${t('Signal')}. ${t('Draw on the signal with the mouse, a pen or a finger.')}` : t('Signal'),
    );
    componentsCanvas.setAttribute(
        'aria-label',
        `${t('Components')}: ${componentsShown.map((c) => t('h%1', c.harmonic)).join(', ')}`,
    );
    const spectrum = `${t('Amplitude spectrum')}: ${t('in use (N = %1)', localInteger(n))}`;
    const marked = spectrumMark();
    spectrumCanvas.setAttribute('aria-label', marked > 0 ? t('Marked: %1. %2', spectrumReadout(marked), spectrum) : spectrum);
    if (sweep) {
        const rms = (order: number) => screenNumber(sweep![order * HighestHarmonic + n - 1]!, RmsDecimals);
        errorsCanvas.setAttribute(
            'aria-label',
            `${t('Error curve')}. ${t('N = %1: RMS error %2 %3, %4 %5', localInteger(n), t('by harmonic'), rms(0), t('by amplitude'), rms(1))}`,
        );
    }
}

// Only the fields of what shapes the chosen wave, as the core says.
function showWaveFields() {
    const uses = waveUses[WaveShapes.indexOf(state.wave.shape)] ?? 15;
    (['cycles', 'phase', 'duty', 'seed'] as const).forEach((name, bit) => {
        const shown = (uses & (1 << bit)) !== 0;
        for (const element of [$(`wave-${name}`), document.querySelector<HTMLElement>(`label[for=wave-${name}]`)!]) element.hidden = !shown;
    });
}

// Controls.
function setN(n: number) {
    if (!Number.isFinite(n)) return;
    state.n = Math.max(1, Math.min(HighestHarmonic, Math.round(n)));
    nSlider.value = String(state.n);
    ask({ type: 'n', n: state.n });
}

function setSwitch(harmonic: number, solo: boolean) {
    if (harmonic < 0 || harmonic > HighestHarmonic) return;
    ask({ type: 'switch', harmonic, solo });
}

function setSourceKind(kind: SourceName) {
    state.source = kind;
    ask({ type: 'source', kind: SourceNames.indexOf(kind) as SourceKind });
}

function setWave() {
    ask({ type: 'wave', wave: { ...state.wave } });
}

function setStart(start: number) {
    const sound = state.sound;
    if (!sound) return;
    state.start = Math.max(0, Math.min(sound.frameCount - SampleCount, Math.round(start)));
    ask({ type: 'stretch', start: state.start, channel: state.channel });
}

function loadSound(name: string, sound: SoundData) {
    if (sound.frameCount < SampleCount) throw new Error(`${name}: fewer than 640 frames`);
    state.sound = sound;
    state.fileName = name;
    state.start = 0;
    state.channel = 1;
    state.envelope = null; // until the worker has the new file's
    channelBox.replaceChildren();
    for (let c = 1; c <= sound.channels; ++c) channelBox.add(new Option(String(c), String(c)));
    if (sound.channels > 1) channelBox.add(new Option(t('mix'), '0'));
    overviewCanvas.setAttribute('aria-valuemax', String(sound.frameCount - SampleCount));
    overviewCanvas.setAttribute('aria-valuenow', '0');
    const lossy = sound.lossy ? ` (${t('lossy: the samples are those of this page’s decoder')})` : '';
    $('file-facts').textContent = `${name}: ${sound.format}${lossy}, ${sound.rate} Hz, ${sound.channels} × ${sound.frameCount}`;
    const copy = sound.frames.slice();
    ask({ type: 'file', frames: copy, channels: sound.channels, rate: sound.rate, name, format: sound.format }, [copy.buffer]);
}

async function openFile(file: File) {
    filesReading += 1;
    try {
        loadSound(file.name, await readSound(file.name, await file.arrayBuffer()));
    } catch (e) {
        message.textContent = `${file.name}: ${e instanceof Error ? e.message : String(e)}`;
    } finally {
        filesReading -= 1;
    }
}

// The CLI's CSV of the tables shown, written by the worker when asked (it takes
// longer than a whole change).
function tablesCsv(): Promise<string> {
    return new Promise((done) => {
        csvWaiting.push(done);
        worker.postMessage({ type: 'csv', sent: performance.now() });
    });
}

function download(name: string, blob: Blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 60_000);
}

function baseName(): string {
    if (state.source === 'wave') return `${state.wave.shape}`;
    if (state.source === 'drawn') return 'drawn';
    return state.fileName.replace(/\.[^.]*$/, '') || 'harmonics';
}

function exportPicture() {
    const parts = [signalCanvas, spectrumCanvas, errorsCanvas];
    const out = document.createElement('canvas');
    out.width = Math.max(...parts.map((c) => c.width));
    out.height = parts.reduce((h, c) => h + c.height, 0);
    const g = out.getContext('2d')!;
    let y = 0;
    for (const c of parts) {
        g.drawImage(c, 0, y);
        y += c.height;
    }
    out.toBlob((blob) => blob && download(`${baseName()}.png`, blob), 'image/png');
}

function play(what: 'source' | 'rebuild' | null) {
    playingWhat = what;
    if (!what) {
        player.stop();
        playingLine.textContent = '';
        return;
    }
    if (shown) player.play(what === 'source' ? shown.source : shown.rebuilt, rate());
    playingLine.textContent = what === 'source' ? t('Playing the source (Space: the rebuild)') : t('Playing the rebuild (Space: the source)');
}

// A drag keeps its pointer outside the canvas; a pointer the browser no longer knows is let go.
function capture(element: Element, pointer: number) {
    try {
        element.setPointerCapture(pointer);
    } catch {
        // nothing to keep
    }
}

function isTextField(element: Element | null): boolean {
    return element instanceof HTMLInputElement ? !['range', 'radio', 'checkbox', 'button', 'file'].includes(element.type) : element instanceof HTMLSelectElement;
}

function wire() {
    nSlider.addEventListener('input', () => setN(Number(nSlider.value)));
    nField.addEventListener('input', () => {
        if (nField.value !== '' && Number(nField.value) >= 1) setN(Number(nField.value));
    });
    nField.addEventListener('change', () => setN(Number(nField.value)));
    $('n-minus').addEventListener('click', () => setN(state.n - 1));
    $('n-plus').addEventListener('click', () => setN(state.n + 1));
    orderBox.addEventListener('change', () => ask({ type: 'order', order: Number(orderBox.value) as Order }));
    channelBox.addEventListener('change', () => {
        state.channel = Number(channelBox.value);
        ask({ type: 'stretch', start: state.start, channel: state.channel });
    });
    for (const radio of document.querySelectorAll<HTMLInputElement>('input[name=source]'))
        radio.addEventListener('change', () => radio.checked && setSourceKind(radio.value as SourceName));
    const shapeBox = $<HTMLSelectElement>('wave-shape');
    for (const shape of WaveShapes) shapeBox.add(new Option(t(shape), shape, shape === state.wave.shape, shape === state.wave.shape));
    const waveField = (id: string, apply: (v: number) => void) => {
        const field = $<HTMLInputElement>(id);
        field.addEventListener('input', () => {
            const v = Number(field.value);
            if (field.value === '' || !Number.isFinite(v)) return;
            apply(v);
            setWave();
        });
    };
    shapeBox.addEventListener('change', () => {
        state.wave.shape = shapeBox.value as WaveShape;
        showWaveFields();
        setWave();
    });
    waveField('wave-cycles', (v) => (state.wave.cycles = v));
    waveField('wave-amplitude', (v) => (state.wave.amplitude = Math.round(v)));
    waveField('wave-phase', (v) => (state.wave.phaseDeg = v));
    waveField('wave-duty', (v) => (state.wave.duty = v));
    waveField('wave-seed', (v) => (state.wave.seed = Math.round(v)));

    const drawOp = (ops: Intent & { type: 'draw' }) => ask(ops);
    $('undo').addEventListener('click', () => drawOp({ type: 'draw', ops: [{ op: 'undo' }] }));
    $('redo').addEventListener('click', () => drawOp({ type: 'draw', ops: [{ op: 'redo' }] }));
    $('clear').addEventListener('click', () => drawOp({ type: 'draw', ops: [{ op: 'clear' }] }));
    signalCanvas.addEventListener('pointerdown', (e) => {
        if (state.source !== 'drawn') return;
        drawing = true;
        capture(signalCanvas, e.pointerId);
        const p = views.signalPoint(signalCanvas, e.offsetX, e.offsetY, range, periodic());
        drawOp({ type: 'draw', ops: [{ op: 'begin', ...p }] });
    });
    signalCanvas.addEventListener('pointermove', (e) => {
        if (!drawing) return;
        const p = views.signalPoint(signalCanvas, e.offsetX, e.offsetY, range, periodic());
        drawOp({ type: 'draw', ops: [{ op: 'to', ...p }] });
    });
    const endStroke = () => {
        if (!drawing) return;
        drawing = false;
        drawOp({ type: 'draw', ops: [{ op: 'end' }] });
    };
    signalCanvas.addEventListener('pointerup', endStroke);
    signalCanvas.addEventListener('pointercancel', endStroke);

    let dragging = false;
    const overviewAt = (e: PointerEvent) => {
        const frames = state.sound?.frameCount ?? 0;
        setStart((e.offsetX / overviewCanvas.clientWidth) * frames - SampleCount / 2);
    };
    overviewCanvas.addEventListener('pointerdown', (e) => {
        dragging = true;
        capture(overviewCanvas, e.pointerId);
        overviewAt(e);
    });
    overviewCanvas.addEventListener('pointermove', (e) => dragging && overviewAt(e));
    overviewCanvas.addEventListener('pointerup', () => (dragging = false));
    overviewCanvas.addEventListener('pointercancel', () => (dragging = false));
    overviewCanvas.addEventListener('keydown', (e) => {
        const frames = state.sound?.frameCount ?? 0;
        const moves: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1, PageUp: -StretchStep, PageDown: StretchStep };
        if (e.key in moves) setStart(state.start + moves[e.key]!);
        else if (e.key === 'Home') setStart(0);
        else if (e.key === 'End') setStart(frames);
        else return;
        e.preventDefault();
    });
    spectrumCanvas.addEventListener('click', (e) => setSwitch(views.spectrumHarmonicAt(spectrumCanvas, e.offsetX), e.shiftKey));
    errorsCanvas.addEventListener('click', (e) => setN(views.errorsNAt(errorsCanvas, e.offsetX)));
    errorsCanvas.addEventListener('keydown', (e) => {
        const steps: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -1, ArrowUp: 1 };
        if (!(e.key in steps)) return;
        setN(state.n + steps[e.key]!);
        e.preventDefault();
    });
    table.addEventListener('click', (e) => {
        const button = (e.target as HTMLElement).closest('button');
        const row = button?.closest('tr');
        if (!button || !row) return;
        if (button.dataset.action === 'edit') startEdit(row);
        else setSwitch(Number(row.dataset.harmonic), button.dataset.action === 'solo');
    });

    document.addEventListener('keydown', (e) => {
        if (e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey && e.key.toLowerCase() === 'l') {
            ask({ type: 'loudest' });
            e.preventDefault();
            return;
        }
        // The desktop's Undo Stroke and Redo Stroke; a text field keeps its own undo.
        if (e.ctrlKey && !e.altKey && !e.metaKey && e.key.toLowerCase() === 'z' && state.source === 'drawn' && !isTextField(document.activeElement)) {
            drawOp({ type: 'draw', ops: [{ op: e.shiftKey ? 'redo' : 'undo' }] });
            e.preventDefault();
            return;
        }
        if (isTextField(document.activeElement) || e.ctrlKey || e.altKey || e.metaKey) return;
        const digit = /^Digit([0-9])$/.exec(e.code);
        if (digit) {
            setSwitch(digit[1] === '0' ? 10 : Number(digit[1]), e.shiftKey);
        } else if (e.key === '+' || e.key === '=') {
            setN(state.n + 1);
        } else if (e.key === '-') {
            setN(state.n - 1);
        } else if (e.key === ' ' && playingWhat && !(document.activeElement instanceof HTMLButtonElement)) {
            play(playingWhat === 'source' ? 'rebuild' : 'source');
        } else if (e.key === 'Escape') {
            play(null);
        } else {
            return;
        }
        e.preventDefault();
    });

    $<HTMLInputElement>('open').addEventListener('change', (e) => {
        const file = (e.target as HTMLInputElement).files?.[0];
        if (file) void openFile(file);
    });
    const drop = $('drop');
    document.addEventListener('dragover', (e) => {
        e.preventDefault();
        drop.hidden = false;
    });
    document.addEventListener('dragleave', (e) => {
        if (!e.relatedTarget) drop.hidden = true;
    });
    document.addEventListener('drop', (e) => {
        e.preventDefault();
        drop.hidden = true;
        const file = e.dataTransfer?.files[0];
        if (file) void openFile(file);
    });
    $('play-source').addEventListener('click', () => play('source'));
    $('play-rebuild').addEventListener('click', () => play('rebuild'));
    $('stop').addEventListener('click', () => play(null));
    $('export-table').addEventListener('click', () => void tablesCsv().then((csv) => download(`${baseName()}.csv`, new Blob([csv], { type: 'text/csv' }))));
    $('export-signal').addEventListener('click', () => shown && download(`${baseName()}.wav`, writeWav(shown.source, rate())));
    $('export-picture').addEventListener('click', exportPicture);
    $('export-svg').addEventListener('click', () => download(`${baseName()}.svg`, new Blob([svgPicture()], { type: 'image/svg+xml' })));
    $('loudest').addEventListener('click', () => ask({ type: 'loudest' }));
    $('reset-edits').addEventListener('click', () => ask({ type: 'reset-edits' }));
    $<HTMLInputElement>('periodic').addEventListener('change', () => paint());
    wireSpectrumMark();
    for (const canvas of [signalCanvas, overviewCanvas, spectrumCanvas, errorsCanvas, componentsCanvas]) views.observe(canvas, repaint);
}

function periodic(): boolean {
    return $<HTMLInputElement>('periodic').checked;
}

let noticeTimer = 0;
const NoticeMs = 5000; // as long as the desktop's passing message
function showNotice(text: string) {
    const notice = $('notice');
    notice.textContent = text;
    clearTimeout(noticeTimer);
    noticeTimer = window.setTimeout(() => (notice.textContent = ''), NoticeMs);
}

// The amplitude and phase of a row typed in place: Enter asks the document
// for the edit, Escape leaves the row as it was.
function startEdit(row: HTMLTableRowElement) {
    if (!terms || row.querySelector('input')) return;
    const entry = tableRows.indexOf(row);
    const harmonic = row.dataset.harmonic ?? '';
    const fields = [Term.Amplitude, Term.Phase].map((column, i) => {
        const input = document.createElement('input');
        input.type = 'number';
        input.step = 'any';
        input.value = String(term(entry, column));
        input.setAttribute('aria-label', t(i === 0 ? 'Amplitude of harmonic %1' : 'Phase of harmonic %1', harmonic));
        const cell = row.cells[i === 0 ? 5 : 6]!;
        cell.replaceChildren(input);
        return input;
    });
    const finish = (apply: boolean) => {
        const [amplitude, phase] = fields.map((f) => Number(f.value));
        if (apply && fields.every((f) => f.value !== '')) ask({ type: 'edit', harmonic: Number(harmonic), amplitude: amplitude!, phaseDeg: phase! });
        // The cells' own text nodes back in place of the fields.
        fields.forEach((f, i) => f.replaceWith(cellTexts[entry]![i === 0 ? 5 : 6]!));
        fillTable(true);
        row.querySelector<HTMLButtonElement>('button[data-action=edit]')?.focus();
    };
    for (const f of fields)
        f.addEventListener('keydown', (e) => {
            if (e.key === 'Enter') finish(true);
            else if (e.key === 'Escape') finish(false);
            else return;
            e.preventDefault();
            e.stopPropagation();
        });
    fields[0]!.focus();
    fields[0]!.select();
}

// The harmonic the keyboard marks on the spectrum (the desktop's keys): shown
// while the view has the focus, the loudest at first; Enter or Space mutes it,
// with Shift solos it.
let spectrumMarked = 0;
const SpectrumPageStep = 10;

function spectrumMark(): number {
    return document.activeElement === spectrumCanvas ? spectrumMarked : 0;
}

function entryOfHarmonic(harmonic: number): number {
    if (!terms) return -1;
    for (let e = 1; e <= HighestHarmonic; ++e) if (term(e, Term.Harmonic) === harmonic) return e;
    return -1;
}

function loudestHarmonic(): number {
    if (!terms) return 1;
    let loudest = 1;
    for (let e = 2; e <= HighestHarmonic; ++e) if (term(e, Term.Amplitude) > term(loudest, Term.Amplitude)) loudest = e;
    return term(loudest, Term.Harmonic);
}

// "Harmonic 3, 206.7 Hz, amplitude 1,234.567, phase 12.34°, in the rebuild (entry 3)", as the desktop reads it out.
function spectrumReadout(harmonic: number): string {
    const entry = entryOfHarmonic(harmonic);
    if (entry < 0) return '';
    const text = t(
        'Harmonic %1, %2 Hz, amplitude %3, phase %4°',
        localInteger(harmonic),
        screenNumber(term(entry, Term.Hz), HzDecimals),
        screenNumber(term(entry, Term.Amplitude), CoefficientDecimals),
        screenNumber(term(entry, Term.Phase), PhaseDecimals),
    );
    return t((marks[entry]! & 1) !== 0 ? '%1, in the rebuild (entry %2)' : '%1, not in the rebuild (entry %2)', text, localInteger(entry));
}

function markSpectrum(harmonic: number) {
    spectrumMarked = Math.max(1, Math.min(HighestHarmonic, harmonic));
    paint();
    if (shown) describeViews(shown);
}

function wireSpectrumMark() {
    spectrumCanvas.addEventListener('focus', () => markSpectrum(spectrumMarked || loudestHarmonic()));
    spectrumCanvas.addEventListener('blur', () => {
        paint();
        if (shown) describeViews(shown);
    });
    spectrumCanvas.addEventListener('keydown', (e) => {
        const steps: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1, PageUp: -SpectrumPageStep, PageDown: SpectrumPageStep };
        if (e.key in steps) markSpectrum(spectrumMarked + steps[e.key]!);
        else if (e.key === 'Home') markSpectrum(1);
        else if (e.key === 'End') markSpectrum(HighestHarmonic);
        else if (e.key === 'Enter' || e.key === ' ') setSwitch(spectrumMarked, e.shiftKey);
        else return;
        e.preventDefault();
        e.stopPropagation();
    });
}

// The picture as SVG: the signal and rebuild, the spectrum, the error curves,
// drawn from the numbers shown (not the canvases' pixels).
function svgPicture(): string {
    const width = 960;
    const height = 240;
    const parts: string[] = [];
    const polyline = (points: [number, number][], color: string, top: number) =>
        `<polyline fill="none" stroke="${color}" stroke-width="1.2" transform="translate(0 ${top})" points="${points.map(([x, y]) => `${x.toFixed(2)},${y.toFixed(2)}`).join(' ')}"/>`;
    if (shown) {
        const y = (v: number) => height / 2 - (v * (height / 2 - 6)) / range;
        const x = (j: number) => 6 + ((j - 1) * (width - 12)) / (SampleCount - 1);
        for (const [block, color] of [
            [shown.source, views.SourceColor],
            [shown.rebuilt, views.RebuildColor],
        ] as const)
            parts.push(polyline(Array.from(block, (v, i) => [x(i + 1), y(v)]), color, 0));
    }
    if (terms) {
        let peak = 1e-9;
        for (let e = 1; e <= HighestHarmonic; ++e) peak = Math.max(peak, term(e, Term.Amplitude));
        const bar = (width - 12) / HighestHarmonic;
        for (let e = 1; e <= HighestHarmonic; ++e) {
            const h = (term(e, Term.Amplitude) / peak) * (height - 12);
            const color = (marks[e]! & 1) !== 0 ? views.UsedColor : views.UnusedColor;
            parts.push(`<rect x="${(6 + (term(e, Term.Harmonic) - 1) * bar).toFixed(2)}" y="${(2 * height - 6 - h).toFixed(2)}" width="${Math.max(1, bar * 0.8).toFixed(2)}" height="${h.toFixed(2)}" fill="${color}"/>`);
        }
    }
    if (sweep) {
        const curve = sweep;
        let hi = 0;
        let lo = Infinity;
        for (let i = 0; i < 2 * HighestHarmonic; ++i) {
            if (curve[i]! > 0) lo = Math.min(lo, curve[i]!);
            hi = Math.max(hi, curve[i]!);
        }
        if (hi > 0) {
            lo = Math.min(lo, hi / 10);
            const x = (k: number) => 6 + ((k - 1) * (width - 12)) / (HighestHarmonic - 1);
            const y = (v: number) => 6 + ((Math.log(hi) - Math.log(Math.max(v, lo))) / (Math.log(hi) - Math.log(lo))) * (height - 12);
            [views.ByHarmonicColor, views.ByAmplitudeColor].forEach((color, o) =>
                parts.push(polyline(Array.from({ length: HighestHarmonic }, (_, i) => [x(i + 1), y(curve[o * HighestHarmonic + i]!)]), color, 2 * height)),
            );
        }
    }
    return `<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${3 * height}" viewBox="0 0 ${width} ${3 * height}"><rect width="100%" height="100%" fill="#ffffff"/>${parts.join('')}</svg>\n`;
}

// What tests and the benchmark read: the shown snapshot, not the pixels.
const hooks = {
    shownCount: () => shownCount,
    // The latest view asked for is the one shown.
    idle: () => shown !== null && shown.sent === lastAsked && !shown.busy && filesReading === 0,
    lastShownMs: () => lastShownMs,
    firstStatusMs: () => firstStatusMs,
    lastParts: () => lastParts,
    // The latest view's frame painted: the time from its ask, the frame's
    // rendering, and the idle wait between show() and the frame's start.
    painted: () => paintedCount === shownCount,
    lastPainted: () => lastPainted,
    status: () => statusLine.textContent ?? '',
    csv: tablesCsv,
    envelope: () => (state.envelope ? Array.from(state.envelope) : null),
    shown: () => (shown ? { source: Array.from(shown.source), rebuilt: Array.from(shown.rebuilt), n: shown.n } : null),
    renderSound: async (what: 'source' | 'rebuild', frames: number) =>
        shown ? Array.from(await renderLoop(what === 'source' ? shown.source : shown.rebuilt, rate(), frames)) : [],
    setN,
    setStart,
    setWave: (wave: Partial<WaveParameters>) => {
        Object.assign(state.wave, wave);
        setWave();
    },
    language: () => language,
};
(window as unknown as { harmonics: typeof hooks }).harmonics = hooks;

async function start() {
    await loadLanguage();
    translatePage();
    buildTable();
    wire();
    statusLine.textContent = t('The exact core is starting…');
    try {
        const response = await fetch('demo.wav');
        loadSound('1.wav', await readSound('1.wav', await response.arrayBuffer()));
    } catch (e) {
        message.textContent = String(e);
    }
}

void start();
