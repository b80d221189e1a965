// Messages between the page and the worker that runs the exploration's document.

export const SampleCount = 640;
export const HighestHarmonic = 320;
export const ComponentsShown = 8;
// The overview's columns over the whole file (fewer for a shorter file).
export const EnvelopeColumns = 2048;

export type Order = 0 | 1; // by harmonic, by amplitude
export type SourceKind = 0 | 1 | 2; // the file, the wave, the drawing

export const WaveShapes = ['sine', 'cosine', 'square', 'sawtooth', 'triangle', 'noise'] as const;
export type WaveShape = (typeof WaveShapes)[number];

export interface WaveParameters {
    shape: WaveShape;
    cycles: number;
    amplitude: number;
    phaseDeg: number;
    duty: number;
    seed: number;
}

export type DrawOp =
    | { op: 'begin' | 'to'; position: number; value: number }
    | { op: 'end' | 'undo' | 'redo' | 'clear' };

// What the page asks of the document; sent: performance.now() when asked.
export type Intent =
    | { type: 'file'; frames: Int16Array; channels: number; rate: number; name: string; format: string }
    | { type: 'n'; n: number }
    | { type: 'order'; order: Order }
    | { type: 'stretch'; start: number; channel: number }
    | { type: 'source'; kind: SourceKind }
    | { type: 'wave'; wave: WaveParameters }
    | { type: 'switch'; harmonic: number; solo: boolean }
    | { type: 'edit'; harmonic: number; amplitude: number; phaseDeg: number }
    | { type: 'reset-edits' }
    | { type: 'loudest' }
    | { type: 'csv' }
    | { type: 'draw'; ops: DrawOp[] };

export type ToWorker = Intent & { sent: number };

// The document's flags of what changed.
export const Changed = { N: 1, Order: 2, Shaping: 4, Samples: 8, Stretch: 16, Channel: 32, File: 64 } as const;

export interface Shown {
    type: 'shown';
    changes: number;
    sent: number; // when the latest intent it answers was asked
    busy: boolean; // a read is still to come
    n: number;
    order: Order;
    kind: SourceKind;
    start: number;
    requestedStart: number;
    channel: number;
    rate: number;
    switches: Int8Array; // per harmonic 0..320: 1 muted, 2 soloed, 4 edited
    source: Int16Array;
    rebuilt: Int16Array;
    summary: string[]; // N, 320, RMS error, largest error, muted, soloed
    terms: Float64Array | null; // per entry 0..320 TermColumns doubles, when the tables changed
    notes: string[] | null; // each entry's nearest note, with the terms
    marks: Uint8Array; // per entry 0..320: 1 in the rebuild, 2 shaded and 4 greyed in the table
    sweep: Float64Array | null; // RMS by harmonic, by amplitude, then largest error of both; when it changed
    drawSteps: number; // 1 undo possible, 2 redo possible
    components: { harmonic: number; terms: Int16Array }[] | null; // the first sinusoids of the rebuild, when they changed
    shapingReset: boolean; // another file dropped switches or edits
    envelope: Int16Array | null; // the overview's min, max pairs, when the file or the channel changed
    computeMs: number;
}

// What the table shows of each entry, in this order (TermColumns doubles an entry).
export const TermColumns = 6;
export const Term = { Harmonic: 0, Hz: 1, Cos: 2, Sin: 3, Amplitude: 4, Phase: 5 } as const;

// waveUses: per shape, which parameters shape it (1 cycles, 2 phase, 4 duty, 8 seed).
export type FromWorker =
    | Shown
    | { type: 'ready'; waveUses: number[] }
    | { type: 'csv'; csv: string; sent: number } // the CLI's CSV of the tables shown, when asked
    | { type: 'refused'; what: 'edit'; most: number; sent: number } // an edit the document refuses; the largest amplitude
    | { type: 'error'; message: string; sent: number };
