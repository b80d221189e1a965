// The plots, painted on canvases from the latest shown snapshot.
import { HighestHarmonic, SampleCount, Term, TermColumns } from './protocol';

export const SourceColor = '#000000';
export const RebuildColor = '#0000ff';
export const ByHarmonicColor = '#b85c00';
export const ByAmplitudeColor = '#0000ff';
const AxisColor = '#888888';
export const UsedColor = '#3050d0';
export const UnusedColor = '#b0b0b0';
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

// The share of the width each repeat takes in the periodic extension.
const RepeatShare = 0.2;
const FadedAlpha = 80 / 255;
const JumpColor = '#ff0000';

// The horizontal extent of the 640 samples: the whole width, or the middle
// between the repeats of the periodic extension.
function signalSpan(w: number, periodic: boolean): { left: number; right: number } {
    const side = periodic ? w * RepeatShare : 0;
    return { left: side + Margin, right: w - side - Margin };
}

// The source and the rebuild; with periodic, the block repeated on each side
// (position p outside 1..640 shows sample ((p - 1) mod 640) + 1, faded) and the
// jump where sample 640 meets the repeat's sample 1, labelled jumpText. The
// source's traces are kept in a retained image: a change of N or of the
// switches draws only the rebuild's anew.
let sourceShown: { source: Int16Array; range: number; periodic: boolean; w: number; h: number } | null = null;
const sourceImage = document.createElement('canvas');

export function paintSignal(
    canvas: HTMLCanvasElement,
    source: Int16Array,
    rebuilt: Int16Array,
    range: number,
    periodic = false,
    jumpText = '',
) {
    const { g, w, h } = prepare(canvas);
    if (w === 0 || h === 0) return;
    const { left, right } = signalSpan(w, periodic);
    const x = (j: number) => left + ((j - 1) * (right - left)) / (SampleCount - 1);
    const y = (v: number) => h / 2 - (v * (h / 2 - Margin)) / range;
    g.strokeStyle = AxisColor;
    g.beginPath();
    g.moveTo(Margin, h / 2);
    g.lineTo(w - Margin, h / 2);
    g.stroke();
    const traces = (on: CanvasRenderingContext2D, block: Int16Array, color: string) => {
        const trace = (first: number, last: number) => {
            on.beginPath();
            for (let p = first; p <= last; ++p) {
                const px = x(p);
                if (px < 0 || px > w) continue;
                const py = y(block[(((p - 1) % SampleCount) + SampleCount) % SampleCount]!);
                if (p === first) on.moveTo(px, py);
                else on.lineTo(px, py);
            }
            on.stroke();
        };
        on.strokeStyle = color;
        on.lineWidth = 1.5;
        if (periodic) {
            on.globalAlpha = FadedAlpha;
            trace(1 - SampleCount, 1);
            trace(SampleCount, 2 * SampleCount);
            on.globalAlpha = 1;
        }
        trace(1, SampleCount);
    };
    traces(g, rebuilt, RebuildColor);
    const s = sourceShown;
    // Each answer brings its own copy of the samples: compared by value.
    if (!s || !sameSamples(s.source, source) || s.range !== range || s.periodic !== periodic || s.w !== w || s.h !== h) {
        const ratio = window.devicePixelRatio || 1;
        sourceImage.width = Math.round(w * ratio); // cleared, transparent
        sourceImage.height = Math.round(h * ratio);
        const on = sourceImage.getContext('2d')!;
        on.setTransform(ratio, 0, 0, ratio, 0, 0);
        traces(on, source, SourceColor);
        sourceShown = { source: source.slice(), range, periodic, w, h };
    }
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.drawImage(sourceImage, 0, 0);
    g.setTransform(window.devicePixelRatio || 1, 0, 0, window.devicePixelRatio || 1, 0, 0);
    if (periodic) {
        const jx = (x(SampleCount) + x(SampleCount + 1)) / 2;
        const from = y(source[SampleCount - 1]!);
        const to = y(source[0]!);
        g.strokeStyle = JumpColor;
        g.lineWidth = 2;
        g.beginPath();
        g.moveTo(jx, from);
        g.lineTo(jx, to);
        g.stroke();
        g.fillStyle = JumpColor;
        g.font = '12px sans-serif';
        g.fillText(jumpText, jx + 4, (from + to) / 2);
    }
}

function sameSamples(a: Int16Array, b: Int16Array): boolean {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
}

// How far the repeat's first sample is from the last: source[1] - source[640].
export function jumpOf(source: Int16Array): number {
    return source[0]! - source[SampleCount - 1]!;
}

// The sample position and value under a point of the signal view.
export function signalPoint(
    canvas: HTMLCanvasElement,
    px: number,
    py: number,
    range: number,
    periodic = false,
): { position: number; value: number } {
    const { w, h } = sizeOf(canvas);
    const { left, right } = signalSpan(w, periodic);
    const position = Math.round(1 + ((px - left) * (SampleCount - 1)) / (right - left));
    const value = Math.round(((h / 2 - py) * range) / (h / 2 - Margin));
    return { position: Math.max(1, Math.min(SampleCount, position)), value };
}

const KeyboardMarkColor = '#1e64d2';
const MarkWidth = 2;

// Amplitude against harmonic from the table's numbers (TermColumns an entry),
// the entries in the rebuild (mark bit 1, the document's rule) in colour, and
// the harmonic the keyboard marked outlined.
export function paintSpectrum(canvas: HTMLCanvasElement, terms: Float64Array, marks: Uint8Array, marked: number) {
    const { g, w, h } = prepare(canvas);
    let peak = 1e-9;
    for (let e = 1; e <= HighestHarmonic; ++e) peak = Math.max(peak, terms[e * TermColumns + Term.Amplitude]!);
    const bar = (w - 2 * Margin) / HighestHarmonic;
    for (let e = 1; e <= HighestHarmonic; ++e) {
        const harmonic = terms[e * TermColumns + Term.Harmonic]!;
        const height = (terms[e * TermColumns + Term.Amplitude]! / peak) * (h - 2 * Margin);
        g.fillStyle = (marks[e]! & 1) !== 0 ? UsedColor : UnusedColor;
        g.fillRect(Margin + (harmonic - 1) * bar, h - Margin - height, Math.max(1, bar * 0.8), height);
    }
    if (marked >= 1) {
        g.strokeStyle = KeyboardMarkColor;
        g.lineWidth = MarkWidth;
        g.strokeRect(Margin + (marked - 1) * bar - MarkWidth, Margin, bar + 2 * MarkWidth, h - 2 * Margin);
    }
}

export function spectrumHarmonicAt(canvas: HTMLCanvasElement, px: number): number {
    const bar = (sizeOf(canvas).w - 2 * Margin) / HighestHarmonic;
    return Math.max(1, Math.min(HighestHarmonic, Math.floor((px - Margin) / bar) + 1));
}

// RMS error against N for both orders, on a log scale, N marked.
// The curves are painted once per sweep into a retained image; N only moves the marker.
let curves: { sweep: Float64Array; w: number; h: number; image: HTMLCanvasElement } | null = null;
const curvesImage = document.createElement('canvas'); // one, repainted: no canvas made per change

export function paintErrors(canvas: HTMLCanvasElement, sweep: Float64Array, n: number) {
    const { w, h } = sizeOf(canvas);
    if (w === 0 || h === 0) return; // not shown in this layout
    if (!curves || curves.sweep !== sweep || curves.w !== w || curves.h !== h) {
        const image = curvesImage;
        const ratio = window.devicePixelRatio || 1;
        if (image.width !== Math.round(w * ratio) || image.height !== Math.round(h * ratio)) {
            image.width = Math.round(w * ratio);
            image.height = Math.round(h * ratio);
        }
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

// The whole file's min/max envelope of the channel shown (or the mix), the stretch shaded.
// The envelope is painted once into a retained image; a move of the stretch only shades anew.
let envelopeShown: { envelope: Int16Array; w: number; h: number } | null = null;
const envelopeImage = document.createElement('canvas');

export function paintOverview(canvas: HTMLCanvasElement, envelope: Int16Array | null, start: number, frames: number) {
    const { g, w, h } = prepare(canvas);
    if (!envelope || frames <= 0 || w === 0 || h === 0) return;
    if (!envelopeShown || envelopeShown.envelope !== envelope || envelopeShown.w !== w || envelopeShown.h !== h) {
        const ratio = window.devicePixelRatio || 1;
        envelopeImage.width = Math.round(w * ratio);
        envelopeImage.height = Math.round(h * ratio);
        const e = envelopeImage.getContext('2d')!;
        e.setTransform(ratio, 0, 0, ratio, 0, 0);
        paintEnvelope(e, w, h, envelope);
        envelopeShown = { envelope, w, h };
    }
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.drawImage(envelopeImage, 0, 0);
    g.setTransform(window.devicePixelRatio || 1, 0, 0, window.devicePixelRatio || 1, 0, 0);
    g.fillStyle = 'rgba(0, 0, 255, 0.3)';
    g.fillRect((start / frames) * w, 0, Math.max(2, (SampleCount / frames) * w), h);
}

function paintEnvelope(g: CanvasRenderingContext2D, w: number, h: number, envelope: Int16Array) {
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, w, h);
    const columns = envelope.length / 2;
    g.fillStyle = '#404040';
    for (let c = 0; c < columns; ++c) {
        const top = h / 2 - (envelope[2 * c + 1]! / 32768) * (h / 2);
        const bottom = h / 2 - (envelope[2 * c]! / 32768) * (h / 2);
        g.fillRect((c * w) / columns, top, Math.max(1, w / columns), Math.max(1, bottom - top));
    }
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
