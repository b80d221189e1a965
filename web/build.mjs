// Builds the page into build/site: the core as WebAssembly (em++), the
// TypeScript bundled by esbuild, the desktop's Russian strings, the demo sound.
// Usage: node build.mjs [--skip-wasm]   (HARMONICS_WEB_MINIFY=0 keeps the scripts readable, for a profile)
import { execFile, execFileSync } from 'node:child_process';
import { cpus } from 'node:os';
import { promisify } from 'node:util';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const out = join(here, 'build', 'site');
const objects = join(here, 'build', 'obj');
mkdirSync(out, { recursive: true });
mkdirSync(objects, { recursive: true });

// The core, report/, the document and the bindings, each object rebuilt only when its source changed.
const coreSources = () => {
    const list = (folder) =>
        readFileSync(join(root, folder, 'CMakeLists.txt'), 'utf8')
            .match(/[\w/]+\.cpp/g)
            .map((f) => join(root, folder, f));
    // Of audio/ only what reads frames without libsndfile: the page reads sound
    // files itself and hands audio::SoundFile their frames (wasm/page_sound.cpp).
    const audio = ['frames.cpp', 'overview.cpp'].map((f) => join(root, 'audio', f));
    return [...list('analysis'), ...list('report'), ...list('document'), ...audio, join(here, 'wasm', 'bindings.cpp'), join(here, 'wasm', 'page_sound.cpp')];
};

// As the CMake build compiles them (the presets' warnings as errors, the core's
// floating-point flags), so that the page runs the very core the tests check.
const emFlags = ['-std=c++20', '-O2', '-ffp-contract=off', '-fno-fast-math', '-Wall', '-Wextra', '-Wshadow', '-Werror'];

// What each folder may include, as its CMake target links (CONTRIBUTING.md's
// layers): the project's root is on no include path, so an include across the
// layers fails here as it fails in the CMake build.
const mayInclude = {
    analysis: ['analysis'],
    report: ['analysis', 'report'],
    audio: ['analysis', 'files', 'report', 'audio'],
    document: ['analysis', 'audio', 'document'],
    'web/wasm': ['analysis', 'files', 'audio', 'report', 'document', 'web/wasm'],
};

// A folder's include root: a directory whose one entry links to the folder
// (as cmake/include_root.cmake makes them), so "analysis/x.h" is found through
// analysis's root and nothing else.
const includeRoots = new Map();
function includeRoot(folder) {
    if (!includeRoots.has(folder)) {
        const dir = join(here, 'build', 'include_roots', folder.replaceAll('/', '_'));
        const link = join(dir, folder);
        rmSync(link, { force: true }); // a link of a clone moved elsewhere
        mkdirSync(dirname(link), { recursive: true });
        symlinkSync(join(root, folder), link);
        includeRoots.set(folder, dir);
    }
    return includeRoots.get(folder);
}

const includeFlags = (source) => {
    const folder = dirname(relative(root, source));
    const folders = mayInclude[folder];
    if (!folders) throw new Error(`${folder}: no include roots are set for it in build.mjs`);
    return folders.map((f) => `-I${includeRoot(f)}`);
};
const emEnv = { ...process.env, NODE_PATH: '/usr/share/nodejs', EM_NODE_JS: process.execPath };

// Only the bindings catch what the core throws (a wave out of range, say), so
// only they pay for emscripten's exception catching.
const catching = (source) => (source.endsWith('bindings.cpp') ? ['-sDISABLE_EXCEPTION_CATCHING=0'] : []);
// The core's own flag (analysis/CMakeLists.txt): lrint without errno; it reorders nothing.
const own = (source) => (source.startsWith(join(root, 'analysis') + '/') ? ['-fno-math-errno'] : []);

// The newest header a source could include.
function newestHeader() {
    let newest = 0;
    for (const folder of ['analysis', 'report', 'audio', 'lab', 'document', 'web/wasm'].filter((d) => existsSync(join(root, d))))
        for (const name of readdirSync(join(root, folder)))
            if (name.endsWith('.h')) newest = Math.max(newest, statSync(join(root, folder, name)).mtimeMs);
    return newest;
}

async function buildWasm() {
    const headers = newestHeader();
    const jobs = coreSources().map((source) => ({ source, obj: join(objects, source.slice(root.length + 1).replaceAll('/', '_') + '.o') }));
    const stale = jobs.filter(({ source, obj }) => !existsSync(obj) || statSync(obj).mtimeMs < Math.max(statSync(source).mtimeMs, headers));
    // As many compilers at once as there are cores.
    const run = promisify(execFile);
    const workers = Array.from({ length: Math.max(1, Math.min(cpus().length, stale.length)) }, async () => {
        for (let job = stale.shift(); job; job = stale.shift()) {
            try {
                await run('em++', [...emFlags, ...includeFlags(job.source), ...catching(job.source), ...own(job.source), '-c', job.source, '-o', job.obj], { env: emEnv });
            } catch (e) {
                process.stderr.write(e.stderr ?? String(e));
                throw new Error(`em++ failed on ${job.source}`);
            }
        }
    });
    await Promise.all(workers);
    const module = join(out, 'core.mjs');
    const newest = Math.max(...jobs.map(({ obj }) => statSync(obj).mtimeMs));
    if (existsSync(module) && statSync(module).mtimeMs >= newest) return;
    execFileSync(
        'em++',
        [
            ...emFlags,
            ...jobs.map(({ obj }) => obj),
            '-o',
            module,
            '-sMODULARIZE=1',
            '-sEXPORT_ES6=1',
            '-sENVIRONMENT=worker',
            '-sALLOW_MEMORY_GROWTH=1',
            '-sFILESYSTEM=0',
            '-sDISABLE_EXCEPTION_CATCHING=0',
            '-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8',
            '-sEXPORTED_FUNCTIONS=_malloc,_free',
        ],
        { env: emEnv, stdio: 'inherit' },
    );
}

// lab/translations/*.ts as { source: translation } (numerus: the list of forms).
function translations() {
    const ts = readFileSync(join(root, 'lab', 'translations', 'harmonics-lab_ru.ts'), 'utf8');
    const unescape = (s) =>
        s.replaceAll('&lt;', '<').replaceAll('&gt;', '>').replaceAll('&apos;', "'").replaceAll('&quot;', '"').replaceAll('&amp;', '&');
    const table = {};
    for (const m of ts.matchAll(/<message( numerus="yes")?>\s*<source>([\s\S]*?)<\/source>\s*<translation[^>]*>([\s\S]*?)<\/translation>/g)) {
        const source = unescape(m[2]);
        if (source in table) continue;
        table[source] = m[1]
            ? [...m[3].matchAll(/<numerusform>([\s\S]*?)<\/numerusform>/g)].map((f) => unescape(f[1]))
            : unescape(m[3]);
    }
    return table;
}

if (!process.argv.includes('--skip-wasm')) await buildWasm();
writeFileSync(join(out, 'ru.json'), JSON.stringify(translations()));
copyFileSync(join(root, 'assets', '1.wav'), join(out, 'demo.wav'));
for (const f of ['index.html', 'style.css']) copyFileSync(join(here, 'static', f), join(out, f));
// The benchmark page is the page itself with the benchmark's script beside the page's.
const page = readFileSync(join(here, 'static', 'index.html'), 'utf8');
const mainScript = '<script type="module" src="main.js"></script>';
if (!page.includes(mainScript)) throw new Error('index.html no longer loads main.js');
writeFileSync(join(out, 'bench.html'), page.replace(mainScript, `${mainScript}\n<script type="module" src="bench.js"></script>`));
// Chunks of an earlier build have other names.
for (const name of readdirSync(out)) if (name.startsWith('chunk-')) rmSync(join(out, name));
await esbuild.build({
    entryPoints: { main: join(here, 'src', 'main.ts'), worker: join(here, 'src', 'worker.ts'), bench: join(here, 'src', 'bench.ts') },
    bundle: true,
    splitting: true, // each decoder loads when a file of its format is opened
    chunkNames: 'chunk-[hash]',
    format: 'esm',
    target: 'es2022',
    minify: process.env.HARMONICS_WEB_MINIFY !== '0',
    sourcemap: false,
    outdir: out,
    // The Opus decoder's optional speech enhancer (4 MB) is never asked for.
    external: ['./core.mjs', '@wasm-audio-decoders/opus-ml'],
    logLevel: 'warning',
});
console.log(`built ${out}`);
