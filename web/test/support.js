// What the page's tests share: the server, the browser, harmonics-cli, and
// sound files written here to feed both the page and the CLI.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const webRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const repoRoot = resolve(webRoot, '..');
export const demo = resolve(repoRoot, 'assets', '1.wav');
export const cliPath = process.env.HARMONICS_CLI ?? resolve(repoRoot, 'build', 'cli', 'harmonics-cli');

export function cli(...args) {
    if (!existsSync(cliPath)) throw new Error(`${cliPath} is missing: build harmonics-cli first`);
    return execFileSync(cliPath, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
}

// The desktop's status line made from harmonics-cli sweep's figures (English,
// grouped digits): toFixed rounds the exact value half up, as Qt does.
export function expectedStatus(sweepCsv, n, order, muted = 0, soloed = 0) {
    const line = sweepCsv.trim().split('\n')[n].split(',');
    const [rms, max] = order === 'amplitude' ? [line[3], line[4]] : [line[1], line[2]];
    const group = (text) => text.replace(/\B(?=(\d{3})+(?!\d))/g, ',');
    let orderText = order === 'amplitude' ? 'by amplitude' : 'by harmonic';
    if (muted) orderText += `, ${muted} muted`;
    if (soloed) orderText += `, ${soloed} soloed`;
    const [whole, fraction] = Number(rms).toFixed(1).split('.');
    return `N = ${n} of 320, ${orderText}: RMS error ${group(whole)}.${fraction}, largest error ${group(max)}`;
}

// A WAV file of interleaved integer samples (8, 16, 24, 32 bits) or floats (32 bits).
export function wavBytes({ rate, channels, bits, float = false }, samples) {
    const width = bits / 8;
    const data = Buffer.alloc(samples.length * width);
    samples.forEach((v, i) => {
        const at = i * width;
        if (float) data.writeFloatLE(v, at);
        else if (bits === 8) data.writeUInt8(v + 128, at);
        else if (bits === 16) data.writeInt16LE(v, at);
        else if (bits === 24) data.writeIntLE(v, at, 3);
        else data.writeInt32LE(v, at);
    });
    const header = Buffer.alloc(44);
    header.write('RIFF', 0);
    header.writeUInt32LE(36 + data.length, 4);
    header.write('WAVEfmt ', 8);
    header.writeUInt32LE(16, 16);
    header.writeUInt16LE(float ? 3 : 1, 20);
    header.writeUInt16LE(channels, 22);
    header.writeUInt32LE(rate, 24);
    header.writeUInt32LE(rate * channels * width, 28);
    header.writeUInt16LE(channels * width, 32);
    header.writeUInt16LE(bits, 34);
    header.write('data', 36);
    header.writeUInt32LE(data.length, 40);
    return Buffer.concat([header, data]);
}

// A reproducible sound: a few partials and some noise, full of odd values.
export function testSignal(frames, channels, peak, seed = 7) {
    let x = seed;
    const noise = () => ((x = (x * 1103515245 + 12345) % 2147483648) / 2147483648) * 2 - 1;
    const out = [];
    for (let i = 0; i < frames; ++i)
        for (let c = 0; c < channels; ++c) {
            const t = i / 640;
            const v = 0.5 * Math.sin(2 * Math.PI * 3 * t + c) + 0.3 * Math.sin(2 * Math.PI * 17 * t) + 0.15 * noise();
            out.push(v * peak);
        }
    return out;
}

export function execText(command, args) {
    return execFileSync(command, args, { encoding: 'utf8' });
}

// The page's exported table against harmonics-cli's: every line byte for
// byte. The phase column too: both take it from the core's own atan2
// (analysis/elementary.h), compiled into the page's WebAssembly, not from the
// C library's. Returns the first line that differs.
export function tableDifference(actual, expected) {
    const a = actual.split('\n');
    const e = expected.split('\n');
    if (a.length !== e.length) return `${a.length} lines, the CLI has ${e.length}`;
    for (let i = 0; i < e.length; ++i)
        if (a[i] !== e[i]) return `line ${i + 1}: ${a[i]} where the CLI has ${e[i]}`;
    return '';
}

// An Ogg page's checksum: CRC-32 with polynomial 0x04c11db7, not reflected,
// starting at 0, over the page with its checksum field zeroed.
const oggCrcTable = Uint32Array.from({ length: 256 }, (_, i) => {
    let r = i << 24;
    for (let k = 0; k < 8; ++k) r = r & 0x80000000 ? (r << 1) ^ 0x04c11db7 : r << 1;
    return r >>> 0;
});
export function oggCrc(page) {
    let crc = 0;
    for (const byte of page) crc = ((crc << 8) ^ oggCrcTable[((crc >>> 24) ^ byte) & 0xff]) >>> 0;
    return crc;
}

// An Ogg Opus file with OpusHead's output gain (Q7.8 dB) set to `gain`, its
// first page's checksum written anew. OpusHead is that page's only packet.
const OggChecksumAt = 22;
const OggSegmentsAt = 26;
const OpusHeadGainAt = 16;
export function withOpusGain(bytes, gain) {
    const file = Buffer.from(bytes);
    const segments = file[OggSegmentsAt];
    const body = OggSegmentsAt + 1 + segments;
    if (file.toString('latin1', body, body + 8) !== 'OpusHead') throw new Error('no OpusHead on the first page');
    let length = body;
    for (let i = 0; i < segments; ++i) length += file[OggSegmentsAt + 1 + i];
    file.writeInt16LE(gain, body + OpusHeadGainAt);
    file.writeUInt32LE(0, OggChecksumAt);
    file.writeUInt32LE(oggCrc(file.subarray(0, length)), OggChecksumAt);
    return file;
}
