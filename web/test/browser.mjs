// Starts Debian's chromium headless through playwright-core, with the flags this machine's
// closed network needs, in a fresh profile. `options` adds to playwright's own (serviceWorkers:
// 'block' lets the test's routes see every request).
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export async function launchBrowser(options = {}) {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'quarn-odds-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    ...options,
  });
  context.closeAndClean = async () => {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  };
  return context;
}
