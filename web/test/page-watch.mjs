// What the page tests share about a page: the problems its console reports, and the battle
// view's chance once the answer to the boxes as they stand is shown.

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
