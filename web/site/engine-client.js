// Sends one view's questions to its own Web Worker. A new question makes the one being worked
// out moot: the worker is ended and a fresh one started (a Web Worker cannot be interrupted
// from outside), which is also how Cancel works.
export class EngineClient {
  constructor() {
    this.nextId = 1;
    this.pending = null; // {id, resolve, onProgress}
    this.start();
  }

  start() {
    this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = ({ data }) => {
      const entry = this.pending;
      if (!entry || entry.id !== data.id) return;
      if ('progress' in data) {
        entry.onProgress?.(data.progress);
      } else {
        this.pending = null;
        entry.resolve(data.answer);
      }
    };
  }

  get busy() {
    return this.pending !== null;
  }

  /// Asks a question of `kind` ("roll" or "battle"); resolves with its answer, or with null
  /// when a newer question or Cancel ended it.
  ask(kind, question, onProgress) {
    if (this.pending) this.cancel();
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.pending = { id, resolve, onProgress };
      this.worker.postMessage({ id, kind, ...question });
    });
  }

  /// Stops the question being worked out, which resolves with null.
  cancel() {
    this.worker.terminate();
    const entry = this.pending;
    this.pending = null;
    entry?.resolve(null);
    this.start();
  }
}
