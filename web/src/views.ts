// The plots, painted on canvases from the latest shown snapshot.
import { HighestHarmonic, SampleCount } from './protocol';

export const SourceColor = '#000000';
export const RebuildColor = '#0000ff';
const ByHarmonicColor = '#b85c00';
const ByAmplitudeColor = '#0000ff';
const AxisColor = '#888888';
const UsedColor = '#3050d0';
const UnusedColor = '#b0b0b0';
const OffColor = '#d04040';
const Margin = 6;

// A canvas sized to its box in device pixels; returns its context and CSS size.
// Sizes kept from the resize observer, so that painting never forces a layout.
const sizes = new WeakMap<Element, { w: number; h: number }>();
const observer = new ResizeObserver((entries) => {
    for (const e of entries) sizes.set(e.target, { w: e.contentRect.width, h: e.contentRect.height });
});

export function observe(canvas: HTMLCanvasElement, onResize: () => void) {
    observer.observe(canvas);
    new ResizeObserver(onResize).observe(canvas);
}

function sizeOf(canvas: HTMLCanvasElement): { w: number; h: number } {
    let size = sizes.get(canvas);
    if (!size) {
        size = { w: canvas.clientWidth, h: canvas.clientHeight };
        sizes.set(canvas, size);
    }
    return size;
}

export function prepare(canvas: HTMLCanvasElement): { g: CanvasRenderingContext2D; w: number; h: number } {
    const ratio = window.devicePixelRatio || 1;
    const { w, h } = sizeOf(canvas);
    if (canvas.width !== Math.round(w * ratio) || canvas.height !== Math.round(h * ratio)) {
        canvas.width = Math.round(w * ratio);
        canvas.height = Math.round(h * ratio);
    }
    const g = canvas.getContext('2d')!;
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, w, h);
    return { g, w, h };
}

// The value range the signal view shows: both traces, with a little room.
export function signalRange(source: Int16Array, rebuilt: Int16Array): number {
    let peak = 1;
    for (let i = 0; i < SampleCount; ++i) peak = Math.max(peak, Math.abs(source[i]!), Math.abs(rebuilt[i]!));
    return Math.min(32768, peak * 1.1);
}

export function paintSignal(canvas: HTMLCanvasElement, source: Int16Array, rebuilt: Int16Array, range: number) {
    const { g, w, h } = prepare(canvas);
    const x = (j: number) => Margin + ((j - 1) * (w - 2 * Margin)) / (SampleCount - 1);
    const y = (v: number) => h / 2 - (v * (h / 2 - Margin)) / range;
    g.strokeStyle = AxisColor;
    g.beginPath();
    g.moveTo(Margin, h / 2);
    g.lineTo(w - Margin, h / 2);
    g.stroke();
    for (const [block, color] of [
        [source, SourceColor],
        [rebuilt, RebuildColor],
    ] as const) {
        g.strokeStyle = color;
        g.lineWidth = 1.5;
        g.beginPath();
        for (let j = 1; j <= SampleCount; ++j) {
            const px = x(j);
            const py = y(block[j - 1]!);
            if (j === 1) g.moveTo(px, py);
            else g.lineTo(px, py);
        }
        g.stroke();
    }
}

// The sample position and value under a point of the signal view.
export function signalPoint(canvas: HTMLCanvasElement, px: number, py: number, range: number): { position: number; value: number } {
    const { w, h } = sizeOf(canvas);
    const position = Math.round(1 + ((px - Margin) * (SampleCount - 1)) / (w - 2 * Margin));
    const value = Math.round(((h / 2 - py) * range) / (h / 2 - Margin));
    return { position: Math.max(1, Math.min(SampleCount, position)), value };
}

export interface Row {
    entry: number;
    harmonic: number;
    amplitude: number;
}

// Amplitude against harmonic, the harmonics in the rebuild in colour.
export function paintSpectrum(canvas: HTMLCanvasElement, rows: Row[], n: number, switches: number[]) {
    const { g, w, h } = prepare(canvas);
    const used = usedHarmonics(rows, n, switches);
    let peak = 1e-9;
    for (const r of rows) if (r.entry > 0) peak = Math.max(peak, r.amplitude);
    const bar = (w - 2 * Margin) / HighestHarmonic;
    for (const r of rows) {
        if (r.entry === 0) continue;
        const height = (r.amplitude / peak) * (h - 2 * Margin);
        g.fillStyle = switches[r.harmonic] ? OffColor : used.has(r.harmonic) ? UsedColor : UnusedColor;
        g.fillRect(Margin + (r.harmonic - 1) * bar, h - Margin - height, Math.max(1, bar * 0.8), height);
    }
}

export function spectrumHarmonicAt(canvas: HTMLCanvasElement, px: number): number {
    const bar = (sizeOf(canvas).w - 2 * Margin) / HighestHarmonic;
    return Math.max(1, Math.min(HighestHarmonic, Math.floor((px - Margin) / bar) + 1));
}

// The harmonics whose sinusoids are in the rebuild: entries 1..N, or every
// soloed one; never a muted one.
export function usedHarmonics(rows: Row[], n: number, switches: number[]): Set<number> {
    const soloing = switches.some((s) => (s & 2) !== 0);
    const used = new Set<number>();
    for (const r of rows) {
        if (r.entry === 0 || (switches[r.harmonic]! & 1) !== 0) continue;
        if (soloing ? (switches[r.harmonic]! & 2) !== 0 : r.entry <= n) used.add(r.harmonic);
    }
    return used;
}

// RMS error against N for both orders, on a log scale, N marked.
// The curves are painted once per sweep into a retained image; N only moves the marker.
let curves: { sweep: Float64Array; w: number; h: number; image: HTMLCanvasElement } | null = null;

export function paintErrors(canvas: HTMLCanvasElement, sweep: Float64Array, n: number) {
    const { w, h } = sizeOf(canvas);
    if (w === 0 || h === 0) return; // not shown in this layout
    if (!curves || curves.sweep !== sweep || curves.w !== w || curves.h !== h) {
        const image = document.createElement('canvas');
        image.width = canvas.width || 1;
        image.height = canvas.height || 1;
        const ratio = window.devicePixelRatio || 1;
        image.width = Math.round(w * ratio);
        image.height = Math.round(h * ratio);
        const g = image.getContext('2d')!;
        g.setTransform(ratio, 0, 0, ratio, 0, 0);
        paintCurves(g, w, h, sweep);
        curves = { sweep, w, h, image };
    }
    const { g } = prepare(canvas);
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.drawImage(curves.image, 0, 0);
    g.setTransform(window.devicePixelRatio || 1, 0, 0, window.devicePixelRatio || 1, 0, 0);
    const x = (k: number) => Margin + ((k - 1) * (w - 2 * Margin)) / (HighestHarmonic - 1);
    g.strokeStyle = AxisColor;
    g.beginPath();
    g.moveTo(x(n), Margin);
    g.lineTo(x(n), h - Margin);
    g.stroke();
}

function paintCurves(g: CanvasRenderingContext2D, w: number, h: number, sweep: Float64Array) {
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, w, h);
    let lo = Infinity;
    let hi = 0;
    for (let i = 0; i < 2 * HighestHarmonic; ++i) {
        const v = sweep[i]!;
        if (v > 0) lo = Math.min(lo, v);
        hi = Math.max(hi, v);
    }
    if (!(hi > 0)) return;
    lo = Math.min(lo, hi / 10);
    const x = (k: number) => Margin + ((k - 1) * (w - 2 * Margin)) / (HighestHarmonic - 1);
    const y = (v: number) => Margin + ((Math.log(hi) - Math.log(Math.max(v, lo))) / (Math.log(hi) - Math.log(lo))) * (h - 2 * Margin);
    for (const [o, color] of [
        [0, ByHarmonicColor],
        [1, ByAmplitudeColor],
    ] as const) {
        g.strokeStyle = color;
        g.lineWidth = 1.5;
        g.beginPath();
        for (let k = 1; k <= HighestHarmonic; ++k) {
            const v = sweep[o * HighestHarmonic + k - 1]!;
            if (k === 1) g.moveTo(x(k), y(v));
            else g.lineTo(x(k), y(v));
        }
        g.stroke();
    }
}

export function errorsNAt(canvas: HTMLCanvasElement, px: number): number {
    const k = Math.round(1 + ((px - Margin) * (HighestHarmonic - 1)) / (sizeOf(canvas).w - 2 * Margin));
    return Math.max(1, Math.min(HighestHarmonic, k));
}

// The whole file's min/max envelope of one channel (or the mix's channels), the stretch shaded.
export function paintOverview(canvas: HTMLCanvasElement, envelope: Int16Array | null, start: number, frames: number) {
    const { g, w, h } = prepare(canvas);
    if (!envelope || frames <= 0) return;
    const columns = envelope.length / 2;
    g.fillStyle = '#404040';
    for (let c = 0; c < columns; ++c) {
        const top = h / 2 - (envelope[2 * c + 1]! / 32768) * (h / 2);
        const bottom = h / 2 - (envelope[2 * c]! / 32768) * (h / 2);
        g.fillRect((c * w) / columns, top, Math.max(1, w / columns), Math.max(1, bottom - top));
    }
    g.fillStyle = 'rgba(0, 0, 255, 0.3)';
    g.fillRect((start / frames) * w, 0, Math.max(2, (SampleCount / frames) * w), h);
}

// min and max of every column of the interleaved frames (all channels).
export function envelopeOf(frames: Int16Array, channels: number, columns: number): Int16Array {
    const out = new Int16Array(2 * columns);
    const count = frames.length / channels;
    for (let c = 0; c < columns; ++c) {
        const from = Math.floor((c * count) / columns) * channels;
        const to = Math.max(from + channels, Math.floor(((c + 1) * count) / columns) * channels);
        let lo = 32767;
        let hi = -32768;
        for (let i = from; i < to && i < frames.length; ++i) {
            const v = frames[i]!;
            if (v < lo) lo = v;
            if (v > hi) hi = v;
        }
        out[2 * c] = lo;
        out[2 * c + 1] = hi;
    }
    return out;
}

// The first sinusoids of the rebuild, each in its own colour, on one axis.
const ComponentColors = ['#0000ff', '#b85c00', '#008a00', '#c00060', '#6a00c0', '#007a8a', '#8a6a00', '#505050'];

export function paintComponents(canvas: HTMLCanvasElement, components: { harmonic: number; terms: Int16Array }[]) {
    const { g, w, h } = prepare(canvas);
    let peak = 1;
    for (const c of components) for (const v of c.terms) peak = Math.max(peak, Math.abs(v));
    const x = (j: number) => Margin + ((j - 1) * (w - 2 * Margin)) / (SampleCount - 1);
    const y = (v: number) => h / 2 - (v * (h / 2 - Margin)) / (peak * 1.05);
    components.forEach((c, i) => {
        g.strokeStyle = ComponentColors[i % ComponentColors.length]!;
        g.lineWidth = 1.2;
        g.beginPath();
        for (let j = 1; j <= SampleCount; ++j) {
            if (j === 1) g.moveTo(x(j), y(c.terms[j - 1]!));
            else g.lineTo(x(j), y(c.terms[j - 1]!));
        }
        g.stroke();
    });
}
