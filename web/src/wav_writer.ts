// A block as a 16-bit PCM WAV file at rate.
export function writeWav(samples: Int16Array, rate: number): Blob {
    const HeaderBytes = 44;
    const bytes = new ArrayBuffer(HeaderBytes + 2 * samples.length);
    const view = new DataView(bytes);
    const text = (at: number, s: string) => [...s].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
    text(0, 'RIFF');
    view.setUint32(4, bytes.byteLength - 8, true);
    text(8, 'WAVE');
    text(12, 'fmt ');
    view.setUint32(16, 16, true);
    view.setUint16(20, 1, true); // PCM
    view.setUint16(22, 1, true); // one channel
    view.setUint32(24, rate, true);
    view.setUint32(28, rate * 2, true);
    view.setUint16(32, 2, true);
    view.setUint16(34, 16, true);
    text(36, 'data');
    view.setUint32(40, 2 * samples.length, true);
    samples.forEach((v, i) => view.setInt16(HeaderBytes + 2 * i, v, true));
    return new Blob([bytes], { type: 'audio/wav' });
}
