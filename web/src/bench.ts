// The page's speed, measured on the real page: each change asked for alone and
// timed from the ask until the browser has rendered the frame that shows it
// (the worker's answer on every view and in the table, the frame's style,
// layout, paint and commit done). Of that time, the wait between the page's
// show() and the start of the browser's next frame is idle (the display's
// refresh: the ask is made in a frame callback, so up to one refresh
// interval); it is reported apart, and the work is the rest.
interface Hooks {
    idle(): boolean;
    lastShownMs(): number;
    lastParts(): { compute: number; paint: number };
    painted(): boolean;
    lastPainted(): { ms: number; frame: number; wait: number };
    firstStatusMs(): number;
    shownCount(): number;
    setN(n: number): void;
    setStart(frame: number): void;
    setWave(wave: { shape?: string; cycles?: number }): void;
}

const hooks = () => (window as unknown as { harmonics?: Hooks }).harmonics;
const Rounds = 40;

function settled(before: number): Promise<void> {
    return new Promise((done) => {
        const look = () => {
            const h = hooks();
            if (h && h.shownCount() > before && h.idle() && h.painted()) done();
            else requestAnimationFrame(look);
        };
        look();
    });
}

interface Figures {
    median: number; // the work: from the ask to the frame painted, less the wait for the frame
    p95: number;
    max: number;
    painted: number; // median from the ask to the frame painted, the wait included
    wait: number; // the wait for the browser's next frame, median
    compute: number; // the worker's part, median
    paint: number; // the page's part (show()), median
    frame: number; // the browser's frame (style, layout, paint, commit), median
}

function quantile(values: number[], q: number): number {
    const sorted = [...values].sort((a, b) => a - b);
    return Number(sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!.toFixed(2));
}

async function measure(change: (round: number) => void): Promise<Figures> {
    const times: number[] = [];
    const painted: number[] = [];
    const wait: number[] = [];
    const frame: number[] = [];
    const compute: number[] = [];
    const paint: number[] = [];
    for (let round = 0; round < Rounds; ++round) {
        const h = hooks()!;
        const before = h.shownCount();
        change(round);
        await settled(before);
        const p = h.lastPainted();
        times.push(p.ms - p.wait);
        painted.push(p.ms);
        wait.push(p.wait);
        frame.push(p.frame);
        compute.push(h.lastParts().compute);
        paint.push(h.lastParts().paint);
    }
    const median = (values: number[]) => quantile(values, 0.5);
    return {
        median: median(times),
        p95: quantile(times, 0.95),
        max: quantile(times, 1),
        painted: median(painted),
        wait: median(wait),
        compute: median(compute),
        paint: median(paint),
        frame: median(frame),
    };
}

function drawStep(round: number) {
    const canvas = document.getElementById('signal') as HTMLCanvasElement;
    const box = canvas.getBoundingClientRect();
    const x = box.left + 10 + ((round * 37) % (box.width - 20));
    const y = box.top + box.height * (0.3 + 0.4 * Math.sin(round));
    const type = round === 0 ? 'pointerdown' : 'pointermove';
    canvas.dispatchEvent(new PointerEvent(type, { clientX: x, clientY: y, pointerId: 1, bubbles: true }));
}

async function run() {
    while (!hooks() || hooks()!.shownCount() === 0) await new Promise((r) => setTimeout(r, 20));
    const h = hooks()!;
    const firstLoadMs = Number(h.firstStatusMs().toFixed(1));
    const results: Record<string, unknown> = { firstLoadMs };
    results.nChange = await measure((r) => h.setN(1 + ((r * 53) % 320)));
    results.stretchMove = await measure((r) => h.setStart(640 + r * 997));
    results.waveChange = await measure((r) => h.setWave({ shape: 'sawtooth', cycles: 2 + r * 0.37 }));
    (document.querySelector('input[name=source][value=drawn]') as HTMLInputElement).click();
    await settled(h.shownCount() - 1);
    results.drawingStep = await measure(drawStep);
    document.getElementById('signal')!.dispatchEvent(new PointerEvent('pointerup', { pointerId: 1, bubbles: true }));
    const out = document.createElement('pre');
    out.id = 'bench-results';
    out.textContent = JSON.stringify(results);
    document.body.appendChild(out);
}

void run();
