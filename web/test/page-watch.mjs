// What the page tests share about a page: the problems its console reports, the battle view's
// chance once the answer to the boxes as they stand is shown, and the gaps between its frames.

/// Adds every error or warning `page` writes to its console, and every error it throws, to
/// `problems`.
export function watchConsole(page, problems) {
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
}

/// The Whole battle view's chance of conquest, once it answers the boxes as they stand.
export async function chanceShown(page) {
  await page.waitForFunction(() => {
    const figures = document.getElementById('figures');
    return !figures.classList.contains('blank') && !figures.classList.contains('stale');
  }, null, { timeout: 60000 });
  return page.locator('#chance').textContent();
}

/// The gaps between the frames `page` draws from now until `done` resolves, in milliseconds.
export async function frameGaps(page, done) {
  await page.evaluate(() => {
    window.frameGaps = [];
    window.stopFrames = false;
    let last = performance.now();
    const tick = (now) => {
      window.frameGaps.push(now - last);
      last = now;
      if (!window.stopFrames) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await done();
  const gaps = await page.evaluate(() => { window.stopFrames = true; return window.frameGaps; });
  return gaps.slice(1);
}
