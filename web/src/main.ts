// The page: one exploration shown in views that the core's worker feeds.
import { language, loadLanguage, localInteger, screenNumber, t, tn, translatePage } from './i18n';
import type { FromWorker, Intent, Order, Shown, SourceKind, WaveParameters, WaveShape } from './protocol';
import { Changed, HighestHarmonic, SampleCount, WaveShapes } from './protocol';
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
const tableBody = document.querySelector<HTMLTableSectionElement>('#table tbody')!;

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
let rows: views.Row[] = [];
let csv = '';
let notes: string[] = [];
let range = 32768;
let shownCount = 0;
let lastShownMs = 0; // from asking for the latest view to its paint
let lastAsked = -1; // when the latest view was asked for
let lastParts: Record<string, number> = { compute: 0, paint: 0 }; // of the latest view: the worker's part and the page's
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

function parseRows(text: string): views.Row[] {
    return text
        .trim()
        .split('\n')
        .slice(1)
        .map((line) => {
            const cells = line.split(',');
            return { entry: Number(cells[0]), harmonic: Number(cells[1]), amplitude: Number(cells[6]) };
        });
}

function buildTable() {
    const fragment = document.createDocumentFragment();
    for (let entry = 0; entry <= HighestHarmonic; ++entry) {
        const tr = document.createElement('tr');
        for (let c = 0; c < 8; ++c) tr.appendChild(document.createElement('td'));
        const cell = document.createElement('td');
        const mute = document.createElement('button');
        mute.type = 'button';
        mute.textContent = 'M';
        mute.dataset.action = 'mute';
        const solo = document.createElement('button');
        solo.type = 'button';
        solo.textContent = 'S';
        solo.dataset.action = 'solo';
        cell.append(mute, ' ', solo);
        tr.appendChild(cell);
        fragment.appendChild(tr);
    }
    tableBody.replaceChildren(fragment);
}

// The table's cells are the CSV's own text: every digit the export has. Text
// and labels change with the tables, the shading with N and the switches.
function fillTable(tablesChanged: boolean) {
    const used = views.usedHarmonics(rows, state.n, state.switches);
    const lines = tablesChanged ? csv.trim().split('\n').slice(1) : [];
    for (let i = 0; i <= HighestHarmonic; ++i) {
        const tr = tableBody.rows[i];
        if (!tr) continue;
        if (tablesChanged) {
            const cells = (lines[i] ?? '').split(',');
            const n = (k: number, decimals: number) => (cells[k] === undefined || cells[k] === '' ? '' : screenNumber(Number(cells[k]), decimals));
            const texts = [
                localInteger(cells[0] ?? ''),
                n(1, 0),
                n(2, HzDecimals),
                n(3, CoefficientDecimals),
                n(4, CoefficientDecimals),
                n(6, CoefficientDecimals),
                n(7, PhaseDecimals),
                notes[i],
            ];
            texts.forEach((text, c) => {
                const td = tr.cells[c]!;
                if (td.textContent !== text) td.textContent = text ?? '';
            });
            const harmonic = cells[1] ?? '';
            if (tr.dataset.harmonic !== harmonic) {
                tr.dataset.harmonic = harmonic;
                const [mute, solo] = tr.querySelectorAll('button');
                mute!.setAttribute('aria-label', t('Mute harmonic %1', harmonic));
                solo!.setAttribute('aria-label', t('Solo harmonic %1', harmonic));
            }
        }
        const harmonic = Number(tr.dataset.harmonic);
        const s = state.switches[harmonic] ?? 0;
        const className = (s & 1) !== 0 ? 'off' : used.has(harmonic) ? 'used' : '';
        if (tr.className !== className) tr.className = className;
        const pressed = String((s & 1) !== 0) + String((s & 2) !== 0);
        if (tr.dataset.pressed !== pressed) {
            tr.dataset.pressed = pressed;
            const [mute, solo] = tr.querySelectorAll('button');
            mute!.setAttribute('aria-pressed', String((s & 1) !== 0));
            solo!.setAttribute('aria-pressed', String((s & 2) !== 0));
        }
    }
}

function paint() {
    if (!shown) return;
    views.paintSignal(signalCanvas, shown.source, shown.rebuilt, range);
    views.paintSpectrum(spectrumCanvas, rows, shown.n, state.switches);
    if (sweep) views.paintErrors(errorsCanvas, sweep, shown.n);
    views.paintComponents(componentsCanvas, shown.components);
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
    paint();
    paintOverview(true);
}

function show(s: Shown) {
    const began = performance.now();
    shown = s;
    state.n = s.n;
    state.order = s.order;
    state.source = SourceNames[s.kind]!;
    state.switches = Array.from(s.switches);
    if ((s.changes & (Changed.File | Changed.Stretch | Changed.Channel)) !== 0 && !s.busy) {
        state.start = s.requestedStart;
        state.channel = s.channel;
    }
    if (s.sent === lastAsked) syncControls(s); // never against an ask still on its way
    if (s.csv !== null) {
        csv = s.csv;
        rows = parseRows(csv);
        notes = s.notes ?? [];
    }
    if (s.sweep) sweep = s.sweep;
    if (!drawing) range = views.signalRange(s.source, s.rebuilt);
    paint();
    fillTable(s.csv !== null);
    statusLine.textContent = summaryText(s);
    describeViews(s);
    $<HTMLButtonElement>('undo').disabled = (s.drawSteps & 1) === 0;
    $<HTMLButtonElement>('redo').disabled = (s.drawSteps & 2) === 0;
    if (playingWhat) player.play(playingWhat === 'source' ? s.source : s.rebuilt, rate());
    shownCount += 1;
    if (firstStatusMs === 0) firstStatusMs = performance.now();
    lastShownMs = performance.now() - s.sent;
    lastParts = { compute: s.computeMs, paint: performance.now() - began };
    if (s.sent > lastErrorSent) message.textContent = '';
}

// The controls say what the document shows.
function syncControls(s: Shown) {
    nSlider.value = String(s.n);
    if (document.activeElement !== nField) nField.value = String(s.n); // never under the typing hand
    orderBox.value = String(s.order);
    if (state.sound) channelBox.value = String(s.channel);
    const kind = SourceNames[s.kind]!;
    for (const radio of document.querySelectorAll<HTMLInputElement>('input[name=source]')) radio.checked = radio.value === kind;
    $('wave-controls').hidden = kind !== 'wave';
    $('draw-controls').hidden = kind !== 'drawn';
    overviewCanvas.setAttribute('aria-valuenow', String(s.start));
    overviewCanvas.setAttribute('aria-valuetext', `${t('frame')} ${s.start}`);
}


worker.onmessage = (event: MessageEvent<FromWorker>) => {
    const m = event.data;
    if (m.type === 'shown') show(m);
    else if (m.type === 'error') {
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
        `${t('Components')}: ${s.components.map((c) => t('h%1', c.harmonic)).join(', ')}`,
    );
    spectrumCanvas.setAttribute('aria-label', `${t('Amplitude spectrum')}: ${t('in use (N = %1)', localInteger(n))}`);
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
    state.envelope = views.envelopeOf(sound.frames, sound.channels, 800);
    channelBox.replaceChildren();
    for (let c = 1; c <= sound.channels; ++c) channelBox.add(new Option(String(c), String(c)));
    if (sound.channels > 1) channelBox.add(new Option(t('mix'), '0'));
    overviewCanvas.setAttribute('aria-valuemax', String(sound.frameCount - SampleCount));
    overviewCanvas.setAttribute('aria-valuenow', '0');
    $('file-facts').textContent = `${name}: ${sound.format}, ${sound.rate} Hz, ${sound.channels} × ${sound.frameCount}`;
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
        const p = views.signalPoint(signalCanvas, e.offsetX, e.offsetY, range);
        drawOp({ type: 'draw', ops: [{ op: 'begin', ...p }] });
    });
    signalCanvas.addEventListener('pointermove', (e) => {
        if (!drawing) return;
        const p = views.signalPoint(signalCanvas, e.offsetX, e.offsetY, range);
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
    tableBody.addEventListener('click', (e) => {
        const button = (e.target as HTMLElement).closest('button');
        const row = button?.closest('tr');
        if (!button || !row) return;
        setSwitch(Number(row.dataset.harmonic), button.dataset.action === 'solo');
    });

    document.addEventListener('keydown', (e) => {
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
    $('export-table').addEventListener('click', () => download(`${baseName()}.csv`, new Blob([csv], { type: 'text/csv' })));
    $('export-signal').addEventListener('click', () => shown && download(`${baseName()}.wav`, writeWav(shown.source, rate())));
    $('export-picture').addEventListener('click', exportPicture);
    for (const canvas of [signalCanvas, overviewCanvas, spectrumCanvas, errorsCanvas, componentsCanvas]) views.observe(canvas, repaint);
}

// What tests and the benchmark read: the shown snapshot, not the pixels.
const hooks = {
    shownCount: () => shownCount,
    // The latest view asked for is the one shown.
    idle: () => shown !== null && shown.sent === lastAsked && !shown.busy && filesReading === 0,
    lastShownMs: () => lastShownMs,
    firstStatusMs: () => firstStatusMs,
    lastParts: () => lastParts,
    status: () => statusLine.textContent ?? '',
    csv: () => csv,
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
