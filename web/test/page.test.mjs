// The page in headless chromium against harmonics-cli: the same figures, the
// same CSV, the same rebuild, for the demo, waves, switches, drawing and files.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, waitForStatus } from '../browser.mjs';
import { serve } from '../serve.mjs';
import { cli, demo, execText, expectedStatus, tableDifference, testSignal, wavBytes, withOpusGain } from './support.js';

const require = createRequire(import.meta.url);
let server;
let browser;
let page;
let scratch;
const consoleErrors = [];

async function openPage(path = '', viewport = { width: 1366, height: 768 }) {
    const p = await browser.newPage({ viewport, acceptDownloads: true });
    p.on('console', (m) => m.type() === 'error' && consoleErrors.push(m.text()));
    p.on('pageerror', (e) => consoleErrors.push(String(e)));
    await p.goto(server.url + path);
    await waitForStatus(p);
    return p;
}

const status = (p = page) => p.locator('#status').textContent();

// Waits until the latest change asked for is shown.
const settled = (p = page) => p.waitForFunction(() => window.harmonics.idle(), null, { timeout: 20_000 });

async function expectStatus(text, p = page) {
    await settled(p);
    assert.equal(await status(p), text);
}

async function exportedTable(p = page) {
    await settled(p);
    const [download] = await Promise.all([p.waitForEvent('download'), p.click('#export-table')]);
    return readFileSync(await download.path(), 'utf8');
}

async function setN(n, p = page) {
    await p.fill('#n-field', String(n));
}

before(async () => {
    scratch = mkdtempSync(join(tmpdir(), 'harmonics-web-'));
    server = await serve(0);
    browser = await launch();
    page = await openPage();
});

after(async () => {
    await browser?.close();
    await server?.close();
    if (scratch) rmSync(scratch, { recursive: true, force: true });
});

describe('the demo sound', () => {
    test('loads with the desktop status line and no console error', async () => {
        await expectStatus(expectedStatus(cli('sweep', demo), 12, 'harmonic'));
        assert.deepEqual(consoleErrors, []);
    });

    const demoSweep = () => cli('sweep', demo);
    for (const order of ['harmonic', 'amplitude'])
        for (const n of [1, 7, 12, 100, 320])
            test(`N = ${n} by ${order}: status line and CSV equal the CLI's`, async () => {
                await page.selectOption('#order', order === 'amplitude' ? '1' : '0');
                await setN(n);
                await expectStatus(expectedStatus(demoSweep(), n, order));
                assert.equal(tableDifference(await exportedTable(), cli('tables', demo, '--order', order)), '');
            });

    test('typing into N enters the number, digit by digit', async () => {
        await page.selectOption('#order', '0');
        await page.click('#n-field', { clickCount: 3 });
        await page.keyboard.type('37');
        await expectStatus(expectedStatus(cli('sweep', demo), 37, 'harmonic'));
        assert.equal(await page.inputValue('#n-slider'), '37');
    });

    test('+ and - change N from a view', async () => {
        await setN(20);
        // The keys step the N in force: wait until the typed one is.
        await expectStatus(expectedStatus(cli('sweep', demo), 20, 'harmonic'));
        await page.focus('#spectrum');
        await page.keyboard.press('+');
        await page.keyboard.press('+');
        await page.keyboard.press('-');
        await expectStatus(expectedStatus(cli('sweep', demo), 21, 'harmonic'));
    });

    test('mute by key and solo by Shift+key and by the table give the CLI rebuild', async () => {
        await page.selectOption('#order', '0');
        await setN(12);
        await page.focus('#signal');
        await page.keyboard.press('3');
        await page.keyboard.press('Shift+Digit5');
        await page.click('#table tbody tr[data-harmonic="7"] button[data-action=solo]');
        await expectStatus(expectedStatus(cli('sweep', demo, '--mute', '3', '--solo', '5,7'), 12, 'harmonic', 1, 2));
        // A tap on a spectrum bar switches harmonic 3 back on.
        const box = await page.locator('#spectrum').boundingBox();
        const bar = (box.width - 12) / 320;
        await page.mouse.click(box.x + 6 + 2.5 * bar, box.y + box.height - 10);
        await expectStatus(expectedStatus(cli('sweep', demo, '--solo', '5,7'), 12, 'harmonic', 0, 2));
        for (const h of ['5', '7']) await page.click(`#table tbody tr[data-harmonic="${h}"] button[data-action=solo]`);
        await expectStatus(expectedStatus(cli('sweep', demo), 12, 'harmonic'));
    });

    test('stretch moves asked for while one is computed are merged, the latest winning', async () => {
        await page.selectOption('#order', '0');
        await setN(12);
        await page.waitForFunction(() => window.harmonics.idle());
        const before = await page.evaluate(() => window.harmonics.shownCount());
        const moves = 20;
        await page.evaluate((count) => {
            for (let i = 1; i <= count; ++i) window.harmonics.setStart(100 * i);
        }, moves);
        await page.waitForFunction(() => window.harmonics.idle());
        const shown = (await page.evaluate(() => window.harmonics.shownCount())) - before;
        assert.ok(shown >= 1 && shown < moves, `${shown} of ${moves} moves computed`);
        await expectStatus(expectedStatus(cli('sweep', demo, '--start', String(100 * moves)), 12, 'harmonic'));
        await page.evaluate(() => window.harmonics.setStart(0));
    });

    test('the mix of both channels and channel 2 equal the CLI', async () => {
        await setN(12);
        for (const [value, channel] of [
            ['0', 'mix'],
            ['2', '2'],
            ['1', '1'],
        ]) {
            await page.selectOption('#channel', value);
            await expectStatus(expectedStatus(cli('sweep', demo, '--channel', channel), 12, 'harmonic'));
        }
    });

    test('the stretch moved with the keys equals the CLI at that frame', async () => {
        await page.selectOption('#order', '0');
        await setN(12);
        await page.focus('#overview');
        await page.keyboard.press('PageDown');
        await page.keyboard.press('ArrowRight');
        await expectStatus(expectedStatus(cli('sweep', demo, '--start', '641'), 12, 'harmonic'));
        assert.equal(tableDifference(await exportedTable(), cli('tables', demo, '--start', '641')), '');
        await page.focus('#overview');
        await page.keyboard.press('Home');
        await expectStatus(expectedStatus(cli('sweep', demo), 12, 'harmonic'));
    });
});

describe('waves', () => {
    const waves = [
        ['sine', { cycles: '3.5', amplitude: '12000', phase: '30' }],
        ['cosine', { cycles: '2', amplitude: '32767', phase: '-45' }],
        ['square', { cycles: '4', amplitude: '16000', duty: '0.3' }],
        ['sawtooth', { cycles: '7.25', amplitude: '9000' }],
        ['triangle', { cycles: '1', amplitude: '20000', phase: '90' }],
        ['noise', { amplitude: '15000', seed: '42' }],
    ];
    for (const [shape, fields] of waves)
        test(`${shape}: status line and CSV equal the CLI's`, async () => {
            await page.check('input[name=source][value=wave]');
            await page.selectOption('#wave-shape', shape);
            // The fields the page shows for this shape are the options the CLI takes for it.
            const defaults = { cycles: '4', amplitude: '16000', phase: '0', duty: '0.5', seed: '1' };
            const values = { ...defaults, ...fields };
            const used = ['amplitude'];
            if (shape !== 'noise') used.push('cycles', 'phase');
            if (shape === 'square') used.push('duty');
            if (shape === 'noise') used.push('seed');
            for (const name of Object.keys(defaults))
                assert.equal(await page.isVisible(`#wave-${name}`), used.includes(name), `${name} shown for ${shape}`);
            const args = ['--wave', shape];
            for (const name of used) {
                await page.fill(`#wave-${name}`, values[name]);
                args.push(`--${name}`, values[name]);
            }
            await page.selectOption('#order', '1');
            await setN(9);
            await expectStatus(expectedStatus(cli('sweep', ...args), 9, 'amplitude'));
            assert.equal(tableDifference(await exportedTable(), cli('tables', ...args, '--order', 'amplitude')), '');
        });
    test('a wave out of range says what is wrong and keeps the last good one', async () => {
        await page.check('input[name=source][value=wave]');
        await page.selectOption('#wave-shape', 'sine');
        await page.fill('#wave-cycles', '3');
        await page.waitForFunction(() => window.harmonics.idle());
        const shown = await status();
        await page.fill('#wave-cycles', '400');
        await page.waitForFunction(() => /cycles/.test(document.getElementById('message').textContent));
        assert.equal(await status(), shown);
    });

    after(async () => {
        await page.selectOption('#order', '0');
        await page.check('input[name=source][value=file]');
    });
});

describe('drawing', () => {
    test('a stroke by real mouse events changes the rebuild as the core says', async () => {
        await page.check('input[name=source][value=drawn]');
        await setN(12);
        await page.waitForFunction(() => window.harmonics.shown()?.n === 12);
        const before = await page.evaluate(() => window.harmonics.shown());
        const count = await page.evaluate(() => window.harmonics.shownCount());
        const box = await page.locator('#signal').boundingBox();
        await page.mouse.move(box.x + box.width * 0.2, box.y + box.height * 0.2);
        await page.mouse.down();
        for (let i = 1; i <= 10; ++i) await page.mouse.move(box.x + box.width * (0.2 + i * 0.04), box.y + box.height * (0.2 + i * 0.05));
        await page.mouse.up();
        await page.waitForFunction((c) => window.harmonics.shownCount() > c && window.harmonics.idle(), count);
        const drawn = await page.evaluate(() => window.harmonics.shown());
        assert.notDeepEqual(drawn.source, before.source, 'the stroke changed the samples');
        // The CLI's rebuild of the drawn samples, read from a file of them.
        const file = join(scratch, 'drawn.wav');
        writeFileSync(file, wavBytes({ rate: 44100, channels: 1, bits: 16 }, drawn.source));
        const rows = cli('rebuild', file, '-n', '12').trim().split('\n').slice(1).map((l) => l.split(',').map(Number));
        assert.deepEqual(drawn.source, rows.map((r) => r[1]));
        assert.deepEqual(drawn.rebuilt, rows.map((r) => r[2]));
        await page.click('#undo');
        await page.waitForFunction((s) => JSON.stringify(window.harmonics.shown()?.source) === s, JSON.stringify(before.source));
        await page.click('#redo');
        await page.waitForFunction((s) => JSON.stringify(window.harmonics.shown()?.source) === s, JSON.stringify(drawn.source));
        // The desktop's keys for them: Ctrl+Z, Ctrl+Shift+Z.
        await page.focus('#signal');
        await page.keyboard.press('Control+z');
        await page.waitForFunction((s) => JSON.stringify(window.harmonics.shown()?.source) === s, JSON.stringify(before.source));
        await page.keyboard.press('Control+Shift+Z');
        await page.waitForFunction((s) => JSON.stringify(window.harmonics.shown()?.source) === s, JSON.stringify(drawn.source));
        await page.check('input[name=source][value=file]');
    });
});

describe('files chosen in the page', () => {
    before(async () => {
        await page.selectOption('#order', '0');
        await setN(12);
    });
    const formats = [
        ['16-bit stereo', { rate: 22050, channels: 2, bits: 16 }, 30000],
        ['24-bit mono', { rate: 48000, channels: 1, bits: 24 }, 8000000],
        ['32-bit mono', { rate: 44100, channels: 1, bits: 32 }, 2000000000],
        ['8-bit mono', { rate: 8000, channels: 1, bits: 8 }, 120],
        ['32-bit float', { rate: 44100, channels: 1, bits: 32, float: true }, 0.9],
    ];
    for (const [name, format, peak] of formats)
        test(`a ${name} WAV gives the CLI's numbers`, async () => {
            const samples = testSignal(3000, format.channels, peak).map((v) => (format.float ? v : Math.round(v)));
            const file = join(scratch, `${name.replaceAll(' ', '-')}.wav`);
            writeFileSync(file, wavBytes(format, samples));
            await page.setInputFiles('#open', file);
            await expectStatus(expectedStatus(cli('sweep', file), 12, 'harmonic'));
            assert.equal(tableDifference(await exportedTable(), cli('tables', file)), '');
        });

    test('another file starts with no harmonic muted or soloed, in the status line and the table', async () => {
        const first = join(scratch, 'switched-first.wav');
        const second = join(scratch, 'switched-second.wav');
        const format = { rate: 44100, channels: 1, bits: 16 };
        writeFileSync(first, wavBytes(format, testSignal(3000, 1, 20000, 11).map(Math.round)));
        writeFileSync(second, wavBytes(format, testSignal(3000, 1, 20000, 12).map(Math.round)));
        await page.setInputFiles('#open', first);
        await page.focus('#signal');
        await page.keyboard.press('3');
        await page.keyboard.press('Shift+Digit5');
        await expectStatus(expectedStatus(cli('sweep', first, '--mute', '3', '--solo', '5'), 12, 'harmonic', 1, 1));
        await page.setInputFiles('#open', second);
        await expectStatus(expectedStatus(cli('sweep', second), 12, 'harmonic'));
        const pressed = await page.locator('#table tbody button[aria-pressed=true]').count();
        assert.equal(pressed, 0);
        assert.equal(await page.locator('#notice').textContent(), 'Another file: no harmonic is muted, soloed or edited.');
    });

    test('a file dropped on the page opens as a chosen one does', async () => {
        const file = join(scratch, 'dropped.wav');
        writeFileSync(file, wavBytes({ rate: 32000, channels: 1, bits: 16 }, testSignal(3000, 1, 25000, 13).map(Math.round)));
        await page.evaluate((bytes) => {
            const data = new DataTransfer();
            data.items.add(new File([new Uint8Array(bytes)], 'dropped.wav', { type: 'audio/wav' }));
            const event = (type) => new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true });
            document.body.dispatchEvent(event('dragover'));
            document.body.dispatchEvent(event('drop'));
        }, [...readFileSync(file)]);
        await page.waitForFunction(() => document.getElementById('file-facts').textContent.startsWith('dropped.wav:'));
        await expectStatus(expectedStatus(cli('sweep', file), 12, 'harmonic'));
        assert.equal(tableDifference(await exportedTable(), cli('tables', file)), '');
        assert.ok(await page.locator('#drop').isHidden(), 'the drop hint is gone');
    });

    test('a FLAC written by libsndfile gives the CLI numbers, at a later stretch too', async () => {
        const file = join(scratch, 'demo.flac');
        cli('sound', demo, '--source', '--out', file);
        await page.setInputFiles('#open', file);
        await expectStatus(expectedStatus(cli('sweep', file), 12, 'harmonic'));
        await page.focus('#overview');
        await page.keyboard.press('PageDown');
        await expectStatus(expectedStatus(cli('sweep', file, '--start', '640'), 12, 'harmonic'));
        assert.equal(tableDifference(await exportedTable(), cli('tables', file, '--start', '640')), '');
    });
});

// Lossy files made here by Debian's encoders from a WAV the test writes. The
// page decodes them with WebAssembly builds of libvorbis, libopus and libmpg123
// (npm), the CLI with Debian's through libsndfile: the same length, rate and
// channels, the same 16-bit conversion as libsndfile's. Vorbis decodes to the
// very same samples; libopus at 48 kHz and libmpg123 (whose x86-64 synthesis
// is SIMD code) differ in the last bit of some samples, so for them the page's
// CSV is checked against the CLI on the page's own decoded samples.
describe('lossy files chosen in the page', () => {
    let p;
    before(async () => {
        p = await openPage();
    });
    after(async () => {
        await p.close();
    });
    const cases = [
        // name, file, encoder and its arguments, the WAV's rate and channels, the CLI's samples exactly
        ['Ogg Vorbis', 'vorbis.ogg', (wav, out) => ['oggenc', ['-Q', '-q', '4', '-o', out, wav]], 44100, 2, true],
        ['Ogg Opus', 'stereo.opus', (wav, out) => ['opusenc', ['--quiet', wav, out]], 48000, 2, false],
        // libsndfile decodes at the lowest Opus rate at least the sound's, here 16 kHz.
        ['Ogg Opus', 'sixteen.opus', (wav, out) => ['opusenc', ['--quiet', wav, out]], 16000, 1, false],
        ['MP3', 'mono.mp3', (wav, out) => ['lame', ['--quiet', wav, out]], 44100, 1, false],
    ];
    for (const [format, name, encoder, rate, channels, exact] of cases)
        test(`${name} (${format}) opens with the CLI's length, rate and ${exact ? 'samples' : 'samples to the last bit'}`, async () => {
            const wav = join(scratch, `${name}.wav`);
            const file = join(scratch, name);
            writeFileSync(wav, wavBytes({ rate, channels, bits: 16 }, testSignal(8000, channels, 12000, 3).map(Math.round)));
            const [command, args] = encoder(wav, file);
            execText(command, args);
            const info = JSON.parse(cli('tables', file, '--format', 'json')).file;
            await p.setInputFiles('#open', file);
            await p.waitForFunction((n) => document.getElementById('file-facts').textContent.startsWith(`${n}:`), name);
            await settled(p);
            assert.match(await status(p), /^N = 12 of 320, by harmonic: RMS error [\d,]+\.\d, largest error [\d,]+$/);
            assert.equal(
                await p.locator('#file-facts').textContent(),
                `${name}: ${format} (lossy: the samples are those of this page’s decoder), ${info.rate} Hz, ${info.channels} × ${info.frames}`,
            );
            for (const start of [0, 5000]) {
                await p.evaluate((s) => window.harmonics.setStart(s), start);
                await settled(p);
                const shown = (await p.evaluate(() => window.harmonics.shown())).source;
                const desktop = cli('rebuild', file, '-n', '12', '--start', String(start))
                    .trim()
                    .split('\n')
                    .slice(1)
                    .map((line) => Number(line.split(',')[1]));
                const apart = shown.map((v, i) => Math.abs(v - desktop[i]));
                assert.ok(Math.max(...apart) <= (exact ? 0 : 1), `at ${start} samples differ by up to ${Math.max(...apart)}`);
            }
            // At the later stretch: the page's CSV is the CLI's for the samples the page decoded...
            const [signal] = await Promise.all([p.waitForEvent('download'), p.click('#export-signal')]);
            const decoded = join(scratch, `${name}.decoded.wav`);
            writeFileSync(decoded, readFileSync(await signal.path()));
            const csv = await exportedTable(p);
            assert.equal(tableDifference(csv, cli('tables', decoded)), '');
            // ...and, where they decode alike, for the file itself.
            if (exact) {
                await expectStatus(expectedStatus(cli('sweep', file, '--start', '5000'), 12, 'harmonic'), p);
                assert.equal(tableDifference(csv, cli('tables', file, '--start', '5000')), '');
            }
        });

    // OpusHead's output gain (Q7.8 dB) scales what the decoder gives; libsndfile
    // has libopus apply it, so the CLI's samples carry it and the page's must.
    // The same encoded sound with the gain at 0 and at `gain`: each sample is
    // the decoder's float, times 10^(gain/20/256) or not, times 32767, rounded;
    // the two roundings leave up to half a unit each, ½ + ½·G apart, and the
    // float products a few 2^-24 of 32767·G more (under 0.01 here).
    const gains = [
        // file, the WAV's rate and channels, gain, the CLI's samples exactly
        ['louder.opus', 16000, 1, 1536, true], // +6 dB
        ['quieter.opus', 48000, 2, -1000, false], // −3.9 dB
    ];
    for (const [name, rate, channels, gain, exact] of gains)
        test(`${name}: OpusHead's output gain of ${gain / 256} dB scales the samples and the tables as in the CLI`, async () => {
            const wav = join(scratch, `${name}.wav`);
            const plain = join(scratch, `plain-${name}`);
            const gained = join(scratch, name);
            writeFileSync(wav, wavBytes({ rate, channels, bits: 16 }, testSignal(8000, channels, 12000, 5).map(Math.round)));
            execText('opusenc', ['--quiet', wav, plain]);
            const encoded = readFileSync(plain);
            // The checksum written here is the encoder's own for the header as it was.
            assert.deepEqual(withOpusGain(encoded, 0), encoded);
            writeFileSync(gained, withOpusGain(encoded, gain));
            const scale = 10 ** (gain / 256 / 20);
            const samplesOf = async (file) => {
                await p.setInputFiles('#open', file);
                await p.waitForFunction((n) => document.getElementById('file-facts').textContent.startsWith(`${n}:`), basename(file));
                await p.evaluate(() => window.harmonics.setStart(0));
                await settled(p);
                return (await p.evaluate(() => window.harmonics.shown())).source;
            };
            const atZero = await samplesOf(plain);
            const atGain = await samplesOf(gained);
            assert.ok(Math.max(...atZero.map(Math.abs)) > 5000, 'a loud enough sound to tell the gain');
            const tolerance = 0.5 * (1 + scale) + 0.01;
            const apart = atGain.map((v, i) => Math.abs(v - scale * atZero[i]));
            assert.ok(Math.max(...apart) <= tolerance, `samples lie up to ${Math.max(...apart)} from ${scale} times the gain-0 ones`);
            // The page's numbers for the gained file: the CLI's, as for any Opus file.
            const desktop = cli('rebuild', gained, '-n', '12')
                .trim()
                .split('\n')
                .slice(1)
                .map((line) => Number(line.split(',')[1]));
            const offBy = Math.max(...atGain.map((v, i) => Math.abs(v - desktop[i])));
            assert.ok(offBy <= (exact ? 0 : 1), `samples differ from the CLI's by up to ${offBy}`);
            const csv = await exportedTable(p);
            if (exact) {
                await expectStatus(expectedStatus(cli('sweep', gained), 12, 'harmonic'), p);
                assert.equal(tableDifference(csv, cli('tables', gained)), '');
            } else {
                const [signal] = await Promise.all([p.waitForEvent('download'), p.click('#export-signal')]);
                const decoded = join(scratch, `${name}.decoded.wav`);
                writeFileSync(decoded, readFileSync(await signal.path()));
                assert.equal(tableDifference(csv, cli('tables', decoded)), '');
            }
        });
});

describe("the desktop lab's other tools", () => {
    let p;
    before(async () => {
        p = await openPage();
    });
    after(async () => {
        await p.close();
    });
    const shownNow = () => p.evaluate(() => window.harmonics.shown());

    test('the loudest stretch of the channel shown, by button and by Ctrl+L', async () => {
        // Quiet noise, a loud burst at a different frame in each channel.
        const frames = 6000;
        const bursts = [3217, 1000];
        const samples = testSignal(frames, 2, 2000, 5).map((v, i) => {
            const [frame, channel] = [Math.floor(i / 2), i % 2];
            const burst = bursts[channel];
            return Math.round(frame >= burst && frame < burst + 700 ? v * 12 : v);
        });
        const file = join(scratch, 'bursts.wav');
        writeFileSync(file, wavBytes({ rate: 8000, channels: 2, bits: 16 }, samples));
        // The reference: the first start of the 640 frames of the largest sum of squares.
        const loudest = (channel) => {
            let best = -1;
            let bestStart = 0;
            for (let s = 0; s + 640 <= frames; ++s) {
                let sum = 0;
                for (let f = s; f < s + 640; ++f) sum += samples[2 * f + channel] ** 2;
                if (sum > best) [best, bestStart] = [sum, s];
            }
            return bestStart;
        };
        await p.setInputFiles('#open', file);
        await expectStatus(expectedStatus(cli('sweep', file), 12, 'harmonic'), p);
        await p.click('#loudest');
        const first = loudest(0);
        assert.ok(first > 2000, `the burst's stretch, ${first}`);
        await expectStatus(expectedStatus(cli('sweep', file, '--start', String(first)), 12, 'harmonic'), p);
        await p.selectOption('#channel', '2');
        await p.focus('#signal');
        await p.keyboard.press('Control+L');
        await expectStatus(expectedStatus(cli('sweep', file, '--channel', '2', '--start', String(loudest(1))), 12, 'harmonic'), p);
        await p.selectOption('#channel', '1');
    });

    // The CLI prints no envelope: the reference is a plain transcription of
    // audio::ComputeEnvelope's rule (tests/audio checks the desktop's against the same).
    test("the overview shows audio/'s envelope of the channel shown and of the mix", async () => {
        const frames = 5001; // columns of 2 and 3 frames
        const channels = 2;
        const samples = testSignal(frames, channels, 30000, 9).map(Math.round);
        const file = join(scratch, 'envelope.wav');
        writeFileSync(file, wavBytes({ rate: 44100, channels, bits: 16 }, samples));
        const mean = (sum) => {
            let q = Math.floor(sum / channels);
            const r = sum - q * channels;
            if (2 * r > channels || (2 * r === channels && q % 2 !== 0)) q += 1;
            return q;
        };
        const value = (f, channel) =>
            channel === 0 ? mean(samples.slice(f * channels, (f + 1) * channels).reduce((a, b) => a + b)) : samples[f * channels + channel - 1];
        const expected = (channel) => {
            const columns = Math.min(frames, 2048);
            const out = [];
            for (let c = 0; c < columns; ++c) {
                const from = Math.floor((c * frames) / columns);
                const to = Math.floor(((c + 1) * frames) / columns);
                const values = Array.from({ length: to - from }, (_, i) => value(from + i, channel));
                out.push(Math.min(...values), Math.max(...values));
            }
            return out;
        };
        await p.setInputFiles('#open', file);
        for (const channel of ['1', '2', '0']) {
            await p.selectOption('#channel', channel);
            await settled(p);
            assert.deepEqual(await p.evaluate(() => window.harmonics.envelope()), expected(Number(channel)), `channel ${channel}`);
        }
        await p.selectOption('#channel', '1');
    });

    test("an amplitude of 0 typed into the table rebuilds as a mute does; Reset Edits undoes it", async () => {
        await p.setInputFiles('#open', demo);
        await expectStatus(expectedStatus(cli('sweep', demo), 12, 'harmonic'), p);
        const row = p.locator('#table tbody tr[data-harmonic="3"]');
        await row.locator('button[data-action=edit]').click();
        await p.fill('[aria-label="Amplitude of harmonic 3"]', '0');
        await p.press('[aria-label="Amplitude of harmonic 3"]', 'Enter');
        await p.waitForFunction(() => /edited/.test(document.querySelector('#table tbody tr[data-harmonic="3"] .mark').textContent));
        await settled(p);
        const muted = cli('rebuild', demo, '-n', '12', '--mute', '3').trim().split('\n').slice(1).map((l) => Number(l.split(',')[2]));
        assert.deepEqual((await shownNow()).rebuilt, muted);
        assert.equal(await row.locator('td').nth(5).textContent(), '0.000');
        // Refused: a negative amplitude; what is shown stays.
        await row.locator('button[data-action=edit]').click();
        await p.fill('[aria-label="Amplitude of harmonic 3"]', '-5');
        await p.press('[aria-label="Amplitude of harmonic 3"]', 'Enter');
        await p.waitForFunction(() => /amplitude from 0/i.test(document.getElementById('message').textContent));
        assert.deepEqual((await shownNow()).rebuilt, muted);
        await p.click('#reset-edits');
        await expectStatus(expectedStatus(cli('sweep', demo), 12, 'harmonic'), p);
        assert.equal(await row.locator('.mark').textContent(), '');
    });

    test("the table shades entries 0..N and greys the harmonics left out, as the document says", async () => {
        await setN(5, p);
        await p.focus('#signal');
        await p.keyboard.press('3');
        await expectStatus(expectedStatus(cli('sweep', demo, '--mute', '3'), 5, 'harmonic', 1), p);
        const classes = () => p.locator('#table tbody tr').evaluateAll((rows) => rows.map((r) => r.className));
        let rows = await classes();
        rows.forEach((c, entry) => {
            assert.equal(c.includes('used'), entry <= 5, `entry ${entry} shaded: ${c}`);
            assert.equal(c.includes('off'), entry === 3, `entry ${entry} greyed: ${c}`);
        });
        await p.keyboard.press('Shift+Digit7');
        await expectStatus(expectedStatus(cli('sweep', demo, '--mute', '3', '--solo', '7'), 5, 'harmonic', 1, 1), p);
        rows = await classes();
        rows.forEach((c, entry) => {
            assert.equal(c.includes('used'), entry <= 5, `entry ${entry} shaded under a solo: ${c}`);
            assert.equal(c.includes('off'), entry !== 7, `entry ${entry} greyed under a solo: ${c}`);
        });
        await p.keyboard.press('Shift+Digit7');
        await p.keyboard.press('3');
        await setN(12, p);
        await expectStatus(expectedStatus(cli('sweep', demo), 12, 'harmonic'), p);
    });

    test('arrow keys mark a spectrum bar from the loudest on, and Enter mutes it', async () => {
        const rows = cli('tables', demo).trim().split('\n').slice(2).map((l) => l.split(',').map(Number));
        const amplitude = cli('tables', demo).split('\n')[0].split(',').indexOf('amplitude');
        const loudest = rows.reduce((best, r) => (r[amplitude] > best[amplitude] ? r : best))[1];
        await p.focus('#spectrum');
        const label = () => p.getAttribute('#spectrum', 'aria-label');
        assert.match(await label(), new RegExp(`^Marked: Harmonic ${loudest},`));
        await p.keyboard.press('ArrowRight');
        await p.keyboard.press('ArrowRight');
        await p.keyboard.press('ArrowLeft');
        const inRebuild = loudest + 1 <= 12 ? 'in the rebuild' : 'not in the rebuild';
        assert.match(await label(), new RegExp(`^Marked: Harmonic ${loudest + 1},.*, ${inRebuild} \\(entry ${loudest + 1}\\)`));
        await p.keyboard.press('Enter');
        await expectStatus(expectedStatus(cli('sweep', demo, '--mute', String(loudest + 1)), 12, 'harmonic', 1), p);
        await p.keyboard.press('Enter');
        await expectStatus(expectedStatus(cli('sweep', demo), 12, 'harmonic'), p);
    });

    test('the periodic extension shows the repeats beside the samples', async () => {
        // The rebuild's blue in the left sixth of the view, where with the
        // extension only its faded repeat is drawn: full blue and faded blue.
        const blues = () =>
            p.evaluate(() => {
                const canvas = document.getElementById('signal');
                const { data } = canvas.getContext('2d').getImageData(0, 0, Math.floor(canvas.width / 6), canvas.height);
                const count = { full: 0, faded: 0 };
                for (let i = 0; i < data.length; i += 4)
                    if (data[i + 2] > 200 && data[i] < 100) ++count.full;
                    else if (data[i + 2] > 240 && data[i] >= 150 && data[i] < 235) ++count.faded;
                return count;
            });
        await p.check('#periodic');
        const repeated = await blues();
        await p.uncheck('#periodic');
        const plain = await blues();
        assert.ok(repeated.faded > 0 && repeated.full === 0, `with the extension: ${JSON.stringify(repeated)}`);
        assert.ok(plain.full > 0, `without it: ${JSON.stringify(plain)}`);
    });

    test('the signal exports as a 16-bit WAV at the rate in use, the picture as SVG', async () => {
        await settled(p);
        const shown = await shownNow();
        const [wav] = await Promise.all([p.waitForEvent('download'), p.click('#export-signal')]);
        const bytes = readFileSync(await wav.path());
        assert.equal(bytes.toString('latin1', 0, 4), 'RIFF');
        const rate = Number(/(\d+) Hz/.exec(await p.locator('#file-facts').textContent())[1]);
        assert.equal(bytes.readUInt32LE(24), rate);
        assert.deepEqual(Array.from({ length: 640 }, (_, i) => bytes.readInt16LE(44 + 2 * i)), shown.source);
        const file = join(scratch, 'exported.wav');
        writeFileSync(file, bytes);
        await expectStatus(expectedStatus(cli('sweep', file), 12, 'harmonic'), p);

        const [svg] = await Promise.all([p.waitForEvent('download'), p.click('#export-svg')]);
        const text = readFileSync(await svg.path(), 'utf8');
        assert.match(text, /^<\?xml[^>]*>\n<svg /);
        const lines = [...text.matchAll(/<polyline [^>]*points="([^"]*)"/g)].map((m) => m[1].split(' ').length);
        assert.deepEqual(lines, [640, 640, 320, 320], 'source, rebuild, both error curves');
        assert.equal([...text.matchAll(/<rect x=/g)].length, 320, 'a bar per harmonic');
    });

    test('a stroke whose points come faster than they are computed draws what one point at a time draws', async () => {
        await p.check('input[name=source][value=drawn]');
        await settled(p);
        const stroke = (wait) =>
            p.evaluate(async (waitEach) => {
                const canvas = document.getElementById('signal');
                const box = canvas.getBoundingClientRect();
                const at = (i) => ({ clientX: box.left + 20 + i * 37, clientY: box.top + box.height * (0.2 + 0.06 * (i % 7)), pointerId: 1, bubbles: true });
                const idle = () => new Promise((done) => { const look = () => (window.harmonics.idle() ? done() : requestAnimationFrame(look)); look(); });
                const before = window.harmonics.shownCount();
                canvas.dispatchEvent(new PointerEvent('pointerdown', at(0)));
                for (let i = 1; i <= 8; ++i) {
                    canvas.dispatchEvent(new PointerEvent('pointermove', at(i)));
                    if (waitEach) await idle();
                }
                canvas.dispatchEvent(new PointerEvent('pointerup', at(8)));
                await idle();
                return { source: window.harmonics.shown().source, views: window.harmonics.shownCount() - before };
            }, wait);
        const oneByOne = await stroke(true);
        await p.click('#undo');
        await settled(p);
        const together = await stroke(false);
        assert.deepEqual(together.source, oneByOne.source);
        assert.ok(together.views < oneByOne.views, `${together.views} views for the quick stroke, ${oneByOne.views} one by one`);
        await p.check('input[name=source][value=file]');
    });
});

describe('sound', () => {
    test('the loop played is the rebuild, sample for sample', async () => {
        const p = await openPage();
        await setN(5, p);
        await p.waitForFunction(() => window.harmonics.shown()?.n === 5);
        const { rebuilt } = await p.evaluate(() => window.harmonics.shown());
        const played = await p.evaluate(() => window.harmonics.renderSound('rebuild', 1920));
        assert.deepEqual(played, [...rebuilt, ...rebuilt, ...rebuilt]);
        await p.close();
    });
});

describe('for everyone', () => {
    test('an accessibility scan finds no violations', async () => {
        const p = await openPage();
        await p.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
        const result = await p.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
        assert.deepEqual(
            result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join('; ')}`),
            [],
        );
        await p.close();
    });

    test('a phone in portrait shows the signal and the status line without horizontal scrolling', async () => {
        const p = await openPage('', { width: 390, height: 844 });
        const layout = await p.evaluate(() => {
            const rect = (id) => document.getElementById(id).getBoundingClientRect();
            return {
                scroll: document.documentElement.scrollWidth,
                width: window.innerWidth,
                signal: rect('signal'),
                status: rect('status'),
                height: window.innerHeight,
            };
        });
        assert.ok(layout.scroll <= layout.width, `page ${layout.scroll} px wide in ${layout.width}`);
        for (const part of ['signal', 'status']) {
            const r = layout[part];
            assert.ok(r.width > 0 && r.left >= 0 && r.right <= layout.width && r.top >= 0 && r.bottom <= layout.height, `${part} in view`);
        }
        await p.close();
    });

    // The table's last column (the switches) within the table's pane and the
    // window, with no sideways scrolling: for the widest header words (Russian),
    // the widest numbers (a full-scale square wave) and an edited row's mark.
    const fullTable = [
        ['a laptop, the demo sound', { width: 1366, height: 768 }, '', false],
        ['a laptop, in Russian', { width: 1366, height: 768 }, '?lang=ru', false],
        ['a laptop, a full-scale square wave with an edited harmonic', { width: 1366, height: 768 }, '', true],
        ['a projector', { width: 1920, height: 1080 }, '', false],
    ];
    for (const [name, viewport, query, loud] of fullTable)
        test(`on ${name} every column of the table shows`, async () => {
            const p = await openPage(query, viewport);
            if (loud) {
                await p.check('input[name=source][value=wave]');
                await p.selectOption('#wave-shape', 'square');
                await p.fill('#wave-amplitude', '32767');
                await settled(p);
                const row = p.locator('#table tbody tr[data-harmonic="4"]');
                await row.locator('button[data-action=edit]').click();
                await row.locator('input').first().fill('40000.5');
                await row.locator('input').first().press('Enter');
                await p.waitForFunction(() => document.querySelector('#table tbody tr[data-harmonic="4"] .mark').textContent !== '');
                await settled(p);
            }
            const layout = await p.evaluate(() => {
                const pane = document.getElementById('table-pane');
                const box = pane.getBoundingClientRect();
                const inside = { left: box.left + pane.clientLeft, right: box.left + pane.clientLeft + pane.clientWidth, top: box.top, bottom: box.bottom };
                const cells = [...document.querySelectorAll('#table tr > :last-child')]
                    .map((cell) => cell.getBoundingClientRect())
                    .filter((r) => r.bottom > inside.top && r.top < inside.bottom); // the rows in sight
                return { inside, cells, sideways: pane.scrollWidth - pane.clientWidth, width: window.innerWidth };
            });
            assert.ok(layout.cells.length > 5, `${layout.cells.length} rows in sight`);
            assert.equal(layout.sideways, 0, 'the pane scrolls sideways');
            // The pane's client width is whole pixels, the boxes are not: a pixel's slack.
            const slack = 1;
            for (const r of layout.cells)
                assert.ok(
                    r.left >= layout.inside.left - slack && r.right <= Math.min(layout.inside.right, layout.width) + slack,
                    `a cell of the last column at ${r.left}..${r.right}, the pane shows ${layout.inside.left}..${layout.inside.right}`,
                );
            await p.close();
        });

    // The groups of rows clip what overflows them (they skip layout out of
    // sight), so each row must be as wide as its cells where the pane scrolls sideways.
    test('on a phone every row of the table is as wide as its cells, the last column scrolled to', async () => {
        const p = await openPage('', { width: 390, height: 844 });
        const rows = await p.evaluate(() => {
            const pane = document.getElementById('table-pane');
            pane.scrollLeft = pane.scrollWidth;
            return [...document.querySelectorAll('#table tr')].slice(0, 12).map((row) => {
                const cell = row.lastElementChild.getBoundingClientRect();
                return { row: row.getBoundingClientRect(), cell, pane: pane.getBoundingClientRect(), sideways: pane.scrollWidth - pane.clientWidth };
            });
        });
        assert.ok(rows[0].sideways > 0, 'the table fits the phone: this case tests nothing');
        for (const { row, cell, pane } of rows) {
            assert.ok(cell.right <= row.right + 1, `a row ends at ${row.right}, its last cell at ${cell.right}`);
            assert.ok(cell.left >= pane.left - 1 && cell.right <= pane.right + 1, `the last column at ${cell.left}..${cell.right}, the pane ${pane.left}..${pane.right}`);
        }
        await p.close();
    });

    test('in Russian the status line has the desktop translation and number forms', async () => {
        const p = await openPage('?lang=ru');
        const line = cli('sweep', demo).trim().split('\n')[12].split(',');
        const [whole, fraction] = Number(line[1]).toFixed(1).split('.');
        const group = (t) => t.replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');
        await expectStatus(`N = 12 из 320, по гармоникам: СКО ${group(whole)},${fraction}, наибольшая ошибка ${group(line[2])}`, p);
        await p.focus('#signal');
        await p.keyboard.press('2');
        await p.keyboard.press('4');
        await p.waitForFunction(() => /выключены/.test(document.getElementById('status').textContent));
        await p.close();
    });

    test('no console error anywhere along the way', () => {
        assert.deepEqual(consoleErrors, []);
    });
});
