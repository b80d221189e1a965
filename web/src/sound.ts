// A 640-sample block played as a loop at the file's own rate; a switch takes
// over at the next turn of the loop.
import { SampleCount } from './protocol';

export function loopBuffer(context: BaseAudioContext, block: Int16Array, rate: number): AudioBuffer {
    const buffer = context.createBuffer(1, SampleCount, rate);
    const data = new Float32Array(SampleCount);
    for (let i = 0; i < SampleCount; ++i) data[i] = block[i]! / 32768; // exact in float
    buffer.copyToChannel(data, 0);
    return buffer;
}

// frames of the loop rendered offline: what the page plays, as samples.
export async function renderLoop(block: Int16Array, rate: number, frames: number): Promise<Int16Array> {
    const context = new OfflineAudioContext(1, frames, rate);
    const node = context.createBufferSource();
    node.buffer = loopBuffer(context, block, rate);
    node.loop = true;
    node.connect(context.destination);
    node.start(0);
    const rendered = (await context.startRendering()).getChannelData(0);
    return Int16Array.from(rendered, (v) => Math.round(v * 32768));
}

// The desktop's fade where one block takes over from another: 5 ms.
const FadeSeconds = 0.005;

export class LoopPlayer {
    private context: AudioContext | null = null;
    private node: AudioBufferSourceNode | null = null;
    private gain: GainNode | null = null;
    private began = 0; // context time of the loop's first turn
    private rate = 0;

    get playing(): boolean {
        return this.node !== null;
    }

    // Plays block from the next turn of the loop (at once when nothing plays),
    // the old block fading out as the new one fades in.
    play(block: Int16Array, rate: number) {
        if (!this.context || this.rate !== rate) {
            this.stop();
            void this.context?.close();
            this.context = new AudioContext({ sampleRate: rate });
            this.rate = rate;
        }
        const context = this.context;
        void context.resume();
        const node = context.createBufferSource();
        node.buffer = loopBuffer(context, block, rate);
        node.loop = true;
        const gain = context.createGain();
        node.connect(gain).connect(context.destination);
        const period = SampleCount / rate;
        let at = context.currentTime;
        if (this.node && this.gain) {
            at = this.began + Math.ceil((context.currentTime - this.began) / period + 1e-9) * period;
            this.gain.gain.setValueAtTime(1, at);
            this.gain.gain.linearRampToValueAtTime(0, at + FadeSeconds);
            this.node.stop(at + FadeSeconds);
            gain.gain.setValueAtTime(0, at);
            gain.gain.linearRampToValueAtTime(1, at + FadeSeconds);
        } else {
            this.began = at;
        }
        node.start(at);
        this.node = node;
        this.gain = gain;
    }

    stop() {
        this.node?.stop();
        this.node = null;
        this.gain = null;
    }
}
