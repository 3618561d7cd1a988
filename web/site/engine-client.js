// Sends one view's questions to its own Web Worker. A new question makes the one being worked
// out moot: the worker is ended and a fresh one started (a Web Worker cannot be interrupted
// from outside), which is also how Cancel works. A worker still loading its module is never
// ended, which would leave its downloads hanging: it gets the latest question once loaded. A
// worker that failed (its module did not load, a call threw) is ended, so that the next
// question starts from scratch. Its failures are sentences of the page's, worded when shown.
import { later, tr } from './language.js';

const notLoaded = (reason) => later(() => tr('The calculator did not load: {reason}. Check the connection, then try again.',
  { reason: reason || tr('no reason was given') }));
const callFailed = (reason) => later(() => tr('The calculation failed: {reason}.', { reason: reason || tr('no reason was given') }));

export class EngineClient {
  constructor() {
    this.nextId = 1;
    this.pending = null; // {id, resolve, onProgress, message, sent}
    this.worker = null;
    this.ready = false;
    this.library = null; // what the worker's module says of itself once loaded: {presets}
    this.waiting = []; // resolvers of loaded()
  }

  /// Resolves with what the module says of itself ({presets: [{name, title}]}) once a worker has
  /// loaded it, starting one if none runs; never resolves if none ever loads.
  loaded() {
    if (!this.worker) this.start();
    return this.ready ? Promise.resolve(this.library) : new Promise((resolve) => this.waiting.push(resolve));
  }

  start() {
    this.ready = false;
    this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = ({ data }) => {
      if ('ready' in data) {
        this.ready = true;
        this.library = data.library;
        for (const resolve of this.waiting.splice(0)) resolve(this.library);
        this.send();
        return;
      }
      if ('loadFailed' in data) {
        this.fail(notLoaded(data.loadFailed));
        return;
      }
      const entry = this.pending;
      if (!entry || entry.id !== data.id) return;
      if ('progress' in data) {
        entry.onProgress?.(data.progress);
      } else if ('failed' in data) {
        this.fail(callFailed(data.failed));
      } else {
        this.pending = null;
        entry.resolve(data.answer);
      }
    };
    // The worker's script or one it imports could not be fetched or run.
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.fail(notLoaded(event.message || later(() => tr('its script could not be fetched'))));
    };
  }

  send() {
    const entry = this.pending;
    if (!this.ready || !entry || entry.sent) return;
    entry.sent = true;
    this.worker.postMessage(entry.message);
  }

  fail(sentence) {
    this.stop();
    const entry = this.pending;
    this.pending = null;
    entry?.resolve({ error: sentence });
  }

  stop() {
    this.worker?.terminate();
    this.worker = null;
  }

  get busy() {
    return this.pending !== null;
  }

  /// Asks a question of `kind` ("roll", "battle" or "boxes"); resolves with its answer, with
  /// {error: sentence} (language.js' later) when the calculator failed, or with null when a
  /// newer question or Cancel ended it.
  ask(kind, question, onProgress) {
    if (this.pending) this.cancel();
    if (!this.worker) this.start();
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.pending = { id, resolve, onProgress, message: { id, kind, ...question }, sent: false };
      this.send();
    });
  }

  /// Stops the question being worked out, which resolves with null.
  cancel() {
    const entry = this.pending;
    this.pending = null;
    if (entry?.sent) this.stop();
    entry?.resolve(null);
  }
}
