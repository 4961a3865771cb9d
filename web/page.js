// SPDX-FileCopyrightText: 2026 The fruitReport authors
// SPDX-License-Identifier: MIT
//
// Runs fruitReport.wasm, beside this file, with the page's argument, as a
// WASI command under browser_wasi_shim, and shows its standard output byte
// for byte, its standard error and its exit status. The argument comes from
// the input, or from the address: every arg parameter is one argument
// (?arg=4), and ?run alone runs it with none; either runs at once. A run
// from the form puts its arguments in the address, so that it can be linked.
import {
  ConsoleStdout, File, OpenFile, WASI, WASIProcExit,
} from './browser_wasi_shim/index.js';

const form = document.getElementById('form');
const input = document.getElementById('arg');
const status = document.getElementById('status');
const report = document.getElementById('report');
const stderr = document.getElementById('stderr');

// Compiled once; every run gets a fresh instance, as a process would.
const compiled = fetch('fruitReport.wasm')
  .then((response) => {
    if (!response.ok) {
      throw new Error(`fruitReport.wasm: ${response.status} ${response.statusText}`);
    }
    return response.arrayBuffer();
  })
  .then((bytes) => WebAssembly.compile(bytes));

// A stream's writes, kept as bytes and decoded once at the end, so that a
// character split across two writes is not mangled.
function capture() {
  const chunks = [];
  const fd = new ConsoleStdout((bytes) => chunks.push(bytes.slice()));
  const text = () => {
    const all = new Uint8Array(chunks.reduce((n, chunk) => n + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      all.set(chunk, at);
      at += chunk.length;
    }
    return new TextDecoder().decode(all);
  };
  return { fd, text };
}

async function run(args) {
  status.textContent = 'running';
  report.textContent = '';
  stderr.textContent = '';
  const out = capture();
  const err = capture();
  let outcome;
  try {
    const wasi = new WASI(['fruitReport', ...args], [],
      [new OpenFile(new File([])), out.fd, err.fd]);
    const instance = await WebAssembly.instantiate(await compiled, {
      wasi_snapshot_preview1: wasi.wasiImport,
    });
    outcome = String(wasi.start(instance));
  } catch (error) {
    outcome = error instanceof WASIProcExit
      ? String(error.code)
      : `not run: ${error.message ?? error}`;
  }
  report.textContent = out.text();
  stderr.textContent = err.text();
  status.textContent = outcome;
  status.dataset.runs = String(Number(status.dataset.runs) + 1);
}

function runAndLink(args) {
  const address = new URL(window.location.href);
  address.search = '';
  if (args.length === 0) {
    address.searchParams.set('run', '');
  }
  for (const arg of args) {
    address.searchParams.append('arg', arg);
  }
  window.history.replaceState(null, '', address);
  return run(args);
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  runAndLink([input.value]);
});
document.getElementById('run-none').addEventListener('click', () => {
  runAndLink([]);
});

const asked = new URLSearchParams(window.location.search);
const args = asked.getAll('arg');
if (args.length > 0 || asked.has('run')) {
  if (args.length > 0) {
    [input.value] = args;
  }
  run(args);
}
