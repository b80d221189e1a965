// Sound files read in the page itself, to the 16-bit values the desktop's
// libsndfile reads give (decodeAudioData would resample and rescale them):
// WAV here, FLAC through a WebAssembly build of libFLAC.

export interface SoundData {
    frames: Int16Array; // interleaved
    channels: number;
    rate: number;
    frameCount: number;
    format: string;
}

export class SoundError extends Error {}

const FullScale = 32768;

// round(v * 2^15), ties to even, saturated; NaN reads as silence.
export function sixteenBitOf(v: number): number {
    if (Number.isNaN(v)) return 0;
    const x = v * FullScale;
    let r = Math.round(x);
    if (r - x === 0.5 && r % 2 !== 0) r -= 1; // Math.round takes ties up
    return Math.max(-FullScale, Math.min(FullScale - 1, r));
}

// An integer sample of `bits` bits as a 16-bit read gives it: its top 16 bits
// (an arithmetic shift), or widened to 16 bits.
export function sixteenBitOfInteger(value: number, bits: number): number {
    return bits >= 16 ? value >> (bits - 16) : value << (16 - bits);
}

const WaveFormatPcm = 1;
const WaveFormatFloat = 3;
const WaveFormatExtensible = 0xfffe;

function tag(view: DataView, at: number): string {
    return String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
}

export function readWav(bytes: ArrayBuffer): SoundData {
    const view = new DataView(bytes);
    if (bytes.byteLength < 12 || tag(view, 0) !== 'RIFF' || tag(view, 8) !== 'WAVE')
        throw new SoundError('not a RIFF WAVE file');
    let format = 0;
    let channels = 0;
    let rate = 0;
    let bits = 0;
    let dataAt = -1;
    let dataSize = 0;
    for (let at = 12; at + 8 <= bytes.byteLength; ) {
        const id = tag(view, at);
        const size = view.getUint32(at + 4, true);
        const body = at + 8;
        if (id === 'fmt ') {
            format = view.getUint16(body, true);
            channels = view.getUint16(body + 2, true);
            rate = view.getUint32(body + 4, true);
            bits = view.getUint16(body + 14, true);
            if (format === WaveFormatExtensible && size >= 40) format = view.getUint16(body + 24, true);
        } else if (id === 'data') {
            dataAt = body;
            dataSize = Math.min(size, bytes.byteLength - body); // a cut file keeps what it has
            break;
        }
        at = body + size + (size & 1);
    }
    if (channels < 1 || rate < 1) throw new SoundError('the WAV file has no usable format chunk');
    if (dataAt < 0) throw new SoundError('the WAV file has no data');
    const floats = format === WaveFormatFloat && (bits === 32 || bits === 64);
    const integers = format === WaveFormatPcm && [8, 16, 24, 32].includes(bits);
    if (!floats && !integers) throw new SoundError(`WAV encoding ${format} with ${bits} bits is not supported here`);
    const width = bits / 8;
    const frameCount = Math.floor(dataSize / (width * channels));
    const out = new Int16Array(frameCount * channels);
    for (let i = 0, at = dataAt; i < out.length; ++i, at += width) {
        if (floats) out[i] = sixteenBitOf(bits === 32 ? view.getFloat32(at, true) : view.getFloat64(at, true));
        else if (bits === 8) out[i] = (view.getUint8(at) - 128) << 8;
        else if (bits === 16) out[i] = view.getInt16(at, true);
        else if (bits === 24) out[i] = view.getInt16(at + 1, true);
        else out[i] = view.getInt16(at + 2, true);
    }
    const kind = floats ? `${bits} bit float` : bits === 8 ? 'Unsigned 8 bit PCM' : `Signed ${bits} bit PCM`;
    return { frames: out, channels, rate, frameCount, format: `WAV, ${kind}` };
}

export async function readFlac(bytes: ArrayBuffer): Promise<SoundData> {
    const { FLACDecoder } = await import('@wasm-audio-decoders/flac');
    const decoder = new FLACDecoder();
    await decoder.ready;
    try {
        const decoded = await decoder.decodeFile(new Uint8Array(bytes));
        const channels = decoded.channelData.length;
        const bits = decoded.bitDepth;
        if (channels < 1 || decoded.samplesDecoded < 1) throw new SoundError('the FLAC file holds no samples');
        const frameCount = decoded.samplesDecoded;
        const out = new Int16Array(frameCount * channels);
        const scale = 2 ** (bits - 1); // the decoder divides each integer by this, exactly
        for (let c = 0; c < channels; ++c) {
            const data = decoded.channelData[c]!;
            for (let i = 0; i < frameCount; ++i) out[i * channels + c] = sixteenBitOfInteger(Math.round(data[i]! * scale), bits);
        }
        return { frames: out, channels, rate: decoded.sampleRate, frameCount, format: `FLAC, ${bits} bit` };
    } finally {
        decoder.free();
    }
}

export async function readSound(name: string, bytes: ArrayBuffer): Promise<SoundData> {
    const head = new Uint8Array(bytes, 0, Math.min(4, bytes.byteLength));
    const magic = String.fromCharCode(...head);
    if (magic === 'RIFF') return readWav(bytes);
    if (magic === 'fLaC') return readFlac(bytes);
    throw new SoundError(`${name}: only WAV and FLAC files are read here`);
}
