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

/// Added to a browser context with addInitScript: lets a test hold back the answers of the
/// page's Web Workers to questions of some kinds (holdAnswers(page, ['plan'])), so that long work
/// is still under way however fast the machine is, while its progress reports pass. Answers held
/// come once released. `window.lastQuestion` is the last question sent to any worker.
export function answerHold() {
  window.heldKinds = [];
  window.heldAnswers = [];
  window.lastQuestion = null;
  const NativeWorker = window.Worker;
  window.Worker = class extends NativeWorker {
    constructor(...args) {
      super(...args);
      this.kinds = new Map(); // question id -> kind
    }

    postMessage(message, ...rest) {
      if (message && typeof message === 'object' && 'kind' in message) {
        this.kinds.set(message.id, message.kind);
        window.lastQuestion = message;
      }
      super.postMessage(message, ...rest);
    }

    set onmessage(handler) {
      super.onmessage = (event) => {
        const data = event.data;
        const ends = data && typeof data === 'object' && ('answer' in data || 'failed' in data);
        if (ends && window.heldKinds.includes(this.kinds.get(data.id))) {
          window.heldAnswers.push(() => handler.call(this, event));
          return;
        }
        handler.call(this, event);
      };
    }

    get onmessage() {
      return super.onmessage;
    }
  };
}

/// Holds back the answers of `page`'s workers to questions of `kinds` from now on (see
/// answerHold); an empty list hands over every answer held.
export async function holdAnswers(page, kinds) {
  await page.evaluate((held) => {
    window.heldKinds = held;
    if (held.length === 0) for (const deliver of window.heldAnswers.splice(0)) deliver();
  }, kinds);
}
