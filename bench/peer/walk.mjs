// The peer of bench_harvest: Playwright driving Debian's Chromium through the
// same office and overview pages the program reads, with the same pause after
// each page, so that the time a broker costs beyond its two pauses can be set
// beside the program's in one run on one site copy.
//
//   node walk.mjs --base URL --keys FILE --pause-ms 500 --result FILE
//
// FILE of keys: one licence key a line, in the order to read them.
import { chromium } from 'playwright-core';
import { readFileSync, writeFileSync } from 'node:fs';
import { cpuUsage } from 'node:process';

function options(argv) {
  const named = {};
  for (let i = 2; i + 1 < argv.length; i += 2) named[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!named.base || !named.keys || !named.result) {
    console.error('walk.mjs: --base URL --keys FILE --pause-ms MS --result FILE');
    process.exit(2);
  }
  return { base: named.base, keys: named.keys, pauseMs: Number(named['pause-ms'] ?? 500), result: named.result };
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function median(values) {
  if (values.length === 0) return 0;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The same switches the program's browsers run with where a machine has no
// display and no network beyond the site copy.
function launchOptions() {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run',
                '--disable-sync', '--disable-quic', '--disable-background-timer-throttling',
                '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: process.env.PEER_CHROMIUM || '/usr/bin/chromium', headless: true, args };
}

// Loads one page to its load event and takes its markup, as the program's
// capture does; returns the milliseconds from the request to the markup.
async function readPage(page, address) {
  const start = performance.now();
  await page.goto(address, { waitUntil: 'load' });
  await page.content();
  return performance.now() - start;
}

async function main() {
  const { base, keys: keysPath, pauseMs, result } = options(process.argv);
  const keys = readFileSync(keysPath, 'utf8').split('\n').filter((line) => line.trim() !== '');
  const browser = await chromium.launch(launchOptions());
  const page = await browser.newPage();
  const brokerMs = [];
  const loadMs = [];
  let cpuBefore = cpuUsage();
  let previousStart = null;
  for (const [index, key] of keys.entries()) {
    const start = performance.now();
    // A new page's first loads start its renderer; they are not the pace.
    if (index === 2) cpuBefore = cpuUsage();
    if (index > 2) brokerMs.push(start - previousStart - 2 * pauseMs);
    previousStart = start;
    const office = await readPage(page, `${base}/ZIZORO/tkJimusyo.do?sv_licenseNo=${key}`);
    await sleep(pauseMs);
    const overview = await readPage(page, `${base}/ZIZORO/tkGaiyo.do?sv_licenseNo=${key}`);
    await sleep(pauseMs);
    if (index >= 2) loadMs.push(office, overview);
  }
  const cpu = cpuUsage(cpuBefore);
  const version = browser.version();
  await browser.close();
  const measured = Math.max(1, keys.length - 2);
  writeFileSync(result, JSON.stringify({
    brokers: keys.length,
    brokerMedianBeyondPausesMs: median(brokerMs),
    pageMedianMs: median(loadMs),
    driverCpuMsPerBroker: (cpu.user + cpu.system) / 1000 / measured,
    chromium: version,
  }));
}

main().catch((error) => {
  console.error(`walk.mjs: ${error.message}`);
  process.exit(1);
});
