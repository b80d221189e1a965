// Sound files read in the page itself, to the 16-bit values the desktop's
// libsndfile reads give (decodeAudioData would resample and rescale them):
// WAV here; FLAC, Ogg Vorbis, Ogg Opus and MPEG audio through WebAssembly
// builds of libFLAC, libvorbis, libopus and libmpg123. A lossy file's samples
// are what its decoder computes: the desktop's decoders may differ from these
// builds in the last bit of some samples.

export interface SoundData {
    frames: Int16Array; // interleaved
    channels: number;
    rate: number;
    frameCount: number;
    format: string;
    lossy: boolean; // its samples are what this page's decoder makes of it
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
    return { frames: out, channels, rate, frameCount, format: `WAV, ${kind}`, lossy: false };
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
        return { frames: out, channels, rate: decoded.sampleRate, frameCount, format: `FLAC, ${bits} bit`, lossy: false };
    } finally {
        decoder.free();
    }
}

// A 32-bit float as libsndfile's Vorbis and Opus readers make it a 16-bit
// sample: lrintf(v * 32767.0f), the product rounded to single precision, the
// long cut to 16 bits (those readers do not clip).
export function sixteenBitOfVorbis(v: number): number {
    const x = Math.fround(Math.fround(v) * 32767);
    return (roundHalfEven(x) << 16) >> 16;
}

// A 32-bit float as libsndfile's MPEG reader makes it a 16-bit sample with
// clipping on (audio/sound_file.cpp turns it on): v * 32768.0f, saturated at
// 32767 and -32768, else lrintf.
export function sixteenBitOfMpeg(v: number): number {
    const x = Math.fround(Math.fround(v) * FullScale);
    if (x >= FullScale - 1) return FullScale - 1;
    if (x <= -FullScale) return -FullScale;
    return roundHalfEven(x);
}

// Round to nearest, ties to even, as lrint does under the default rounding.
function roundHalfEven(x: number): number {
    if (!Number.isFinite(x)) return 0;
    let r = Math.round(x);
    if (r - x === 0.5 && r % 2 !== 0) r -= 1; // Math.round takes ties up
    return r;
}

interface Decoded {
    channelData: Float32Array[];
    samplesDecoded: number;
    sampleRate: number;
    errors: { message: string }[];
}

// The decoder's planar floats as interleaved 16-bit frames.
function interleave(decoded: Decoded, kind: string, sixteenBit: (v: number) => number): SoundData {
    const channels = decoded.channelData.length;
    const frameCount = decoded.samplesDecoded;
    if (decoded.errors.length > 0) throw new SoundError(`the ${kind} decoder failed: ${decoded.errors[0]!.message}`);
    if (channels < 1 || frameCount < 1) throw new SoundError(`the ${kind} file holds no samples`);
    const out = new Int16Array(frameCount * channels);
    for (let c = 0; c < channels; ++c) {
        const data = decoded.channelData[c]!;
        for (let i = 0; i < frameCount; ++i) out[i * channels + c] = sixteenBit(data[i]!);
    }
    return { frames: out, channels, rate: decoded.sampleRate, frameCount, format: kind, lossy: true };
}

export async function readOggVorbis(bytes: ArrayBuffer): Promise<SoundData> {
    const { OggVorbisDecoder } = await import('@wasm-audio-decoders/ogg-vorbis');
    const decoder = new OggVorbisDecoder();
    await decoder.ready;
    try {
        return interleave(await decoder.decodeFile(new Uint8Array(bytes)), 'Ogg Vorbis', sixteenBitOfVorbis);
    } finally {
        decoder.free();
    }
}

// The last Ogg page's granule position, -1 when there is none.
function lastGranule(view: Uint8Array): number {
    for (let at = view.length - 27; at >= 0; --at)
        if (view[at] === 0x4f && view[at + 1] === 0x67 && view[at + 2] === 0x67 && view[at + 3] === 0x53)
            return Number(new DataView(view.buffer, view.byteOffset + at + 6, 8).getBigInt64(0, true));
    return -1;
}

// As libsndfile decodes Ogg Opus: at the lowest of libopus's rates that is at
// least the rate the header says the sound had, and ending at the last
// granule position less the pre-skip (the decoder keeps as many frames as the
// pre-skip beyond that).
const OpusRates = [8000, 12000, 16000, 24000, 48000];

// OpusHead's output gain, Q7.8 dB, as the factor libopus multiplies each
// decoded float by when told the gain (libsndfile tells it; this decoder is
// not told): its float build's exp2 of the gain times log2(10)/(20 * 256) in
// single precision, exp computed in double, the factor rounded to single.
const OpusGainToLog2 = Math.fround(6.48814081e-4);
function opusGainFactor(q78: number): number {
    return Math.fround(Math.exp(0.6931471805599453094 * Math.fround(OpusGainToLog2 * q78)));
}

export async function readOggOpus(bytes: ArrayBuffer): Promise<SoundData> {
    const view = new Uint8Array(bytes);
    const head = new DataView(bytes, 27 + view[26]!); // OpusHead, the first packet
    const preSkip = head.getUint16(10, true);
    const rate = OpusRates.find((r) => r >= head.getUint32(12, true)) ?? 48000;
    const gain = opusGainFactor(head.getInt16(16, true));
    const { OggOpusDecoder } = await import('ogg-opus-decoder');
    // The decoder takes a rate, though its types do not say so.
    const decoder = new OggOpusDecoder({ sampleRate: rate } as ConstructorParameters<typeof OggOpusDecoder>[0]);
    await decoder.ready;
    try {
        const decoded = await decoder.decodeFile(view);
        const end = Math.floor((lastGranule(view) - preSkip) / (48000 / rate));
        const frames = end > 0 ? Math.min(decoded.samplesDecoded, end) : decoded.samplesDecoded;
        // Two floats' product rounded to single, as the float multiplication libopus does.
        const sixteenBit = gain === 1 ? sixteenBitOfVorbis : (v: number) => sixteenBitOfVorbis(Math.fround(Math.fround(v) * gain));
        return interleave({ ...decoded, samplesDecoded: frames }, 'Ogg Opus', sixteenBit);
    } finally {
        decoder.free();
    }
}

// The decoder always gives two channels; a mono stream (the channel mode of
// its first frame header, 3) is one, as libsndfile reads it.
const MpegModeMono = 3;

export async function readMpeg(bytes: ArrayBuffer): Promise<SoundData> {
    const view = new Uint8Array(bytes);
    const mono = (view[id3Length(view) + 3]! >> 6) === MpegModeMono;
    const { MPEGDecoder } = await import('mpg123-decoder');
    const decoder = new MPEGDecoder();
    await decoder.ready;
    try {
        const decoded = decoder.decode(view);
        const channelData = mono ? decoded.channelData.slice(0, 1) : decoded.channelData;
        return interleave({ ...decoded, channelData }, 'MP3', sixteenBitOfMpeg);
    } finally {
        decoder.free();
    }
}

// An Ogg stream's codec from its first packet, which starts the first page's body.
function oggCodec(bytes: ArrayBuffer): 'vorbis' | 'opus' | null {
    const view = new Uint8Array(bytes);
    if (view.length < 28) return null;
    const body = 27 + view[26]!; // the header, then one byte per segment
    const text = (at: number, length: number) => String.fromCharCode(...view.subarray(at, at + length));
    if (text(body, 8) === 'OpusHead') return 'opus';
    if (text(body + 1, 6) === 'vorbis') return 'vorbis';
    return null;
}

// An ID3v2 tag's length before MPEG frames, 0 when there is none.
function id3Length(view: Uint8Array): number {
    if (view.length < 10 || String.fromCharCode(view[0]!, view[1]!, view[2]!) !== 'ID3') return 0;
    return 10 + ((view[6]! << 21) | (view[7]! << 14) | (view[8]! << 7) | view[9]!);
}

// An MPEG audio frame's sync word (eleven bits set) at the start, after any ID3v2 tag.
function startsMpeg(bytes: ArrayBuffer): boolean {
    const view = new Uint8Array(bytes);
    const at = id3Length(view);
    return at + 1 < view.length && view[at] === 0xff && (view[at + 1]! & 0xe0) === 0xe0;
}

export async function readSound(name: string, bytes: ArrayBuffer): Promise<SoundData> {
    const head = new Uint8Array(bytes, 0, Math.min(4, bytes.byteLength));
    const magic = String.fromCharCode(...head);
    if (magic === 'RIFF') return readWav(bytes);
    if (magic === 'fLaC') return readFlac(bytes);
    if (magic === 'OggS') {
        const codec = oggCodec(bytes);
        if (codec === 'vorbis') return readOggVorbis(bytes);
        if (codec === 'opus') return readOggOpus(bytes);
        throw new SoundError(`${name}: an Ogg file of neither Vorbis nor Opus`);
    }
    if (startsMpeg(bytes)) return readMpeg(bytes);
    throw new SoundError(`${name}: only WAV, FLAC, Ogg Vorbis, Ogg Opus and MP3 files are read here`);
}
