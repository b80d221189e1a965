// Runs the exploration's document (the exact core behind it) off the page's
// thread. Intents that arrive while one is computed wait in a queue; a run of
// the same kind that replaces itself (N, order, stretch, source, wave) is
// applied once, its latest, and stretch reads asked for meanwhile are merged by
// the document itself, the latest winning.
/// <reference lib="webworker" />
import type { DrawOp, FromWorker, Intent, Shown, ToWorker } from './protocol';
import { Changed, ComponentsShown, EnvelopeColumns, HighestHarmonic, SampleCount, TermColumns, WaveShapes } from './protocol';

interface Core {
    HEAP16: Int16Array;
    HEAPF64: Float64Array;
    HEAPU8: Uint8Array;
    HEAP32: Int32Array;
    UTF8ToString(pointer: number): string;
    stringToUTF8(text: string, pointer: number, room: number): void;
    lengthBytesUTF8(text: string): number;
    _malloc(bytes: number): number;
    _free(pointer: number): void;
    _hw_file_frames(frames: number, channels: number): number;
    _hw_open(name: number, rate: number, format: number): void;
    _hw_set_stretch(start: number, channel: number): void;
    _hw_set_n(n: number): void;
    _hw_set_order(order: number): void;
    _hw_set_source(kind: number): void;
    _hw_set_wave(shape: number, cycles: number, amplitude: number, phase: number, duty: number, seed: number): number;
    _hw_wave_uses(shape: number): number;
    _hw_switch(harmonic: number, solo: number): void;
    _hw_switches(harmonic: number): number;
    _hw_set_edit(harmonic: number, amplitude: number, phaseDeg: number): number;
    _hw_reset_edits(): void;
    _hw_draw_path(pairs: number, count: number): void;
    _hw_terms(): number;
    _hw_notes(): number;
    _hw_marks(): number;
    _hw_draw_begin(position: number, value: number): void;
    _hw_draw_to(position: number, value: number): void;
    _hw_draw_end(): void;
    _hw_draw_clear(): void;
    _hw_draw_undo(): void;
    _hw_draw_redo(): void;
    _hw_draw_steps(): number;
    _hw_run_read(): number;
    _hw_busy(): number;
    _hw_take_changes(): number;
    _hw_take_failure(): number;
    _hw_is_open(): number;
    _hw_n(): number;
    _hw_order(): number;
    _hw_source_kind(): number;
    _hw_start(): number;
    _hw_requested_start(): number;
    _hw_channel(): number;
    _hw_rate(): number;
    _hw_source(): number;
    _hw_rebuilt(): number;
    _hw_sweep(): number;
    _hw_summary(): number;
    _hw_tables_csv(): number;
    _hw_find_loudest(): number;
    _hw_take_shaping_reset(): number;
    _hw_max_edit_amplitude(): number;
    _hw_components(most: number): number;
    _hw_envelope(most: number): number;
    _hw_envelope_columns(): number;
}

const scope = self as unknown as DedicatedWorkerGlobalScope;
let core: Core | null = null;
const queue: ToWorker[] = [];
let scheduled = false;
let latestSent = 0;
// A port of our own to schedule the next step: unlike setTimeout, it is never
// clamped, and messages already queued are handled first.
const tick = new MessageChannel();

function post(message: FromWorker, transfer: Transferable[] = []) {
    scope.postMessage(message, transfer);
}

function withText<T>(c: Core, texts: string[], use: (pointers: number[]) => T): T {
    const pointers = texts.map((text) => {
        const room = c.lengthBytesUTF8(text) + 1;
        const pointer = c._malloc(room);
        c.stringToUTF8(text, pointer, room);
        return pointer;
    });
    try {
        return use(pointers);
    } finally {
        pointers.forEach((p) => c._free(p));
    }
}

// Applies one intent; what is wrong with it, or null.
function apply(c: Core, intent: Intent): string | null {
    switch (intent.type) {
        case 'file': {
            const at = c._hw_file_frames(intent.frames.length / intent.channels, intent.channels) >> 1;
            c.HEAP16.set(intent.frames, at);
            withText(c, [intent.name, intent.format], ([name, format]) => c._hw_open(name!, intent.rate, format!));
            return null;
        }
        case 'n':
            c._hw_set_n(intent.n);
            return null;
        case 'order':
            c._hw_set_order(intent.order);
            return null;
        case 'stretch':
            c._hw_set_stretch(intent.start, intent.channel);
            return null;
        case 'source':
            c._hw_set_source(intent.kind);
            return null;
        case 'wave': {
            const w = intent.wave;
            const wrong = c.UTF8ToString(c._hw_set_wave(WaveShapes.indexOf(w.shape), w.cycles, w.amplitude, w.phaseDeg, w.duty, w.seed));
            return wrong === '' ? null : wrong;
        }
        case 'switch':
            c._hw_switch(intent.harmonic, intent.solo ? 1 : 0);
            return null;
        case 'edit':
            if (c._hw_set_edit(intent.harmonic, intent.amplitude, intent.phaseDeg) === 0)
                post({ type: 'refused', what: 'edit', most: c._hw_max_edit_amplitude(), sent: (intent as ToWorker).sent });
            return null;
        case 'reset-edits':
            c._hw_reset_edits();
            return null;
        case 'loudest':
            c._hw_find_loudest();
            return null;
        case 'csv':
            post({ type: 'csv', csv: c.UTF8ToString(c._hw_tables_csv()), sent: (intent as ToWorker).sent });
            return null;
        case 'draw':
            draw(c, intent.ops);
            return null;
    }
}

// The points of a stroke that came in while the last step was computed are
// drawn together and decomposed once.
function draw(c: Core, ops: DrawOp[]) {
    for (let i = 0; i < ops.length; ) {
        const op = ops[i]!;
        if (op.op !== 'to') {
            if (op.op === 'begin') c._hw_draw_begin(op.position, op.value);
            else if (op.op === 'end') c._hw_draw_end();
            else if (op.op === 'undo') c._hw_draw_undo();
            else if (op.op === 'redo') c._hw_draw_redo();
            else c._hw_draw_clear();
            ++i;
            continue;
        }
        let end = i;
        while (end < ops.length && ops[end]!.op === 'to') ++end;
        const pairs = c._malloc(8 * (end - i));
        ops.slice(i, end).forEach((to, k) => {
            const point = to as DrawOp & { op: 'to' };
            c.HEAP32[(pairs >> 2) + 2 * k] = point.position;
            c.HEAP32[(pairs >> 2) + 2 * k + 1] = point.value;
        });
        c._hw_draw_path(pairs, end - i);
        c._free(pairs);
        i = end;
    }
}

const replacesItself = new Set(['n', 'order', 'stretch', 'source', 'wave']);

// The components last sent: the same again (N past the first few, say) are not sent.
let lastComponents: NonNullable<Shown['components']> = [];

function newComponents(c: Core): Shown['components'] {
    const now = components(c);
    const same =
        now.length === lastComponents.length &&
        now.every((k, i) => k.harmonic === lastComponents[i]!.harmonic && k.terms.every((v, j) => v === lastComponents[i]!.terms[j]));
    if (same) return null;
    lastComponents = now;
    return now;
}

function components(c: Core): NonNullable<Shown['components']> {
    const at = c._hw_components(ComponentsShown) >> 1;
    const count = c.HEAP16[at]!;
    return Array.from({ length: count }, (_, i) => {
        const from = at + 1 + i * (1 + SampleCount);
        return { harmonic: c.HEAP16[from]!, terms: c.HEAP16.slice(from + 1, from + 1 + SampleCount) };
    });
}

// The overview's envelope of the file and channel shown (audio/'s rule).
function envelope(c: Core): Int16Array | null {
    const pointer = c._hw_envelope(EnvelopeColumns);
    return pointer === 0 ? null : c.HEAP16.slice(pointer >> 1, (pointer >> 1) + 2 * c._hw_envelope_columns());
}

function snapshot(c: Core, changes: number, began: number): Shown {
    const block = (pointer: number) => c.HEAP16.slice(pointer >> 1, (pointer >> 1) + SampleCount);
    // The table's numbers go with the tables; its text in the CLI's CSV only when exported.
    const tables = (changes & (Changed.Order | Changed.Shaping | Changed.Samples)) !== 0;
    const sweepPointer = (changes & (Changed.Shaping | Changed.Samples)) !== 0 ? c._hw_sweep() >> 3 : -1;
    const termsPointer = tables ? c._hw_terms() >> 3 : -1;
    const terms = termsPointer >= 0 ? c.HEAPF64.slice(termsPointer, termsPointer + (HighestHarmonic + 1) * TermColumns) : null;
    const notes = tables ? c.UTF8ToString(c._hw_notes()).split('\n').slice(0, HighestHarmonic + 1) : null;
    const marksPointer = c._hw_marks();
    const marks = c.HEAPU8.slice(marksPointer, marksPointer + HighestHarmonic + 1);
    const switches = new Int8Array(HighestHarmonic + 1);
    for (let h = 0; h <= HighestHarmonic; ++h) switches[h] = c._hw_switches(h);
    return {
        type: 'shown',
        changes,
        sent: latestSent,
        busy: c._hw_busy() === 1,
        n: c._hw_n(),
        order: c._hw_order() as Shown['order'],
        kind: c._hw_source_kind() as Shown['kind'],
        start: c._hw_start(),
        requestedStart: c._hw_requested_start(),
        channel: c._hw_channel(),
        rate: c._hw_rate(),
        switches,
        source: block(c._hw_source()),
        rebuilt: block(c._hw_rebuilt()),
        summary: c.UTF8ToString(c._hw_summary()).split('|'),
        terms,
        notes,
        marks,
        sweep: sweepPointer >= 0 ? c.HEAPF64.slice(sweepPointer, sweepPointer + 4 * HighestHarmonic) : null,
        drawSteps: c._hw_draw_steps(),
        components: newComponents(c),
        shapingReset: c._hw_take_shaping_reset() === 1,
        envelope: (changes & (Changed.File | Changed.Channel)) !== 0 ? envelope(c) : null,
        computeMs: performance.now() - began,
    };
}

// Drawing intents in a row become one, so that their points are drawn together.
function mergeStrokes(intents: ToWorker[]): ToWorker[] {
    const merged: ToWorker[] = [];
    for (const intent of intents) {
        const last = merged[merged.length - 1];
        if (last && last.type === 'draw' && intent.type === 'draw')
            merged[merged.length - 1] = { ...last, ops: [...last.ops, ...intent.ops], sent: Math.max(last.sent, intent.sent) };
        else merged.push(intent);
    }
    return merged;
}

function step() {
    scheduled = false;
    const c = core;
    if (!c) return;
    const began = performance.now();
    const intents = mergeStrokes(queue.splice(0));
    // The CSV asked for is an answer, not a change: the views wait for no snapshot of it.
    const asks = intents.filter((intent) => intent.type !== 'csv').length;
    intents.forEach((intent, i) => {
        if (intent.type !== 'csv') latestSent = Math.max(latestSent, intent.sent);
        const next = intents[i + 1];
        if (next && next.type === intent.type && replacesItself.has(intent.type)) return;
        try {
            const wrong = apply(c, intent);
            if (wrong !== null) post({ type: 'error', message: wrong, sent: intent.sent });
        } catch (e) {
            post({ type: 'error', message: String(e), sent: intent.sent });
        }
    });
    // One read at a time, so that what comes in meanwhile is merged.
    c._hw_run_read();
    const failure = c.UTF8ToString(c._hw_take_failure());
    if (failure !== '') post({ type: 'error', message: failure, sent: latestSent });
    const changes = c._hw_take_changes();
    if (c._hw_is_open() === 1 && (changes !== 0 || asks > 0)) {
        const shown = snapshot(c, changes, began);
        const transfer: Transferable[] = [shown.source.buffer, shown.rebuilt.buffer, shown.switches.buffer, shown.marks.buffer];
        if (shown.sweep) transfer.push(shown.sweep.buffer);
        if (shown.terms) transfer.push(shown.terms.buffer);
        if (shown.envelope) transfer.push(shown.envelope.buffer);
        post(shown, transfer);
    }
    if (c._hw_busy() === 1) schedule();
}

function schedule() {
    if (scheduled) return;
    scheduled = true;
    tick.port2.postMessage(null);
}

tick.port1.onmessage = step;
scope.onmessage = (event: MessageEvent<ToWorker>) => {
    queue.push(event.data);
    schedule();
};

void (async () => {
    try {
        const factory = (await import(/* @vite-ignore */ './core.mjs' as string)).default as () => Promise<Core>;
        core = await factory();
        post({ type: 'ready', waveUses: WaveShapes.map((_, shape) => core!._hw_wave_uses(shape)) });
        schedule();
    } catch (e) {
        post({ type: 'error', message: `The exact core could not be started: ${String(e)}`, sent: 0 });
    }
})();
