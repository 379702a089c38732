// The home folder in the browser's storage (IndexedDB): one record a file or folder, by its path
// in the home. The page loads them all before the program starts and writes each file through as
// soon as the program closes it, so that a reload or a closed tab loses nothing the program wrote.
// Every failure is told once, in words, and the program goes on with the files it has in memory.
'use strict';

const HomeStore = (() => {
  const databaseName = 'merigraf';
  const storeName = 'home';
  let database = null;
  let onProblem = () => {};

  // What went wrong, as the user reads it.
  function problemOf(error) {
    const name = error && error.name;
    if (name === 'QuotaExceededError')
      return 'Storage full: the browser keeps no more of this page\'s files. Download what you want to keep (Files), then delete some.';
    return 'Storage failed (' + (error && error.message || name || 'unknown') + '): the last files written may not be kept. Download what you want to keep (Files).';
  }

  const refusedMessage =
      'Storage refused: this browser keeps no files for the page (private window or site settings). ' +
      'MERIGRAF works, but its files last only until the page is closed: download what you want to keep (Files).';

  function request(operation) {
    return new Promise((resolve, reject) => {
      operation.onsuccess = () => resolve(operation.result);
      operation.onerror = () => reject(operation.error);
    });
  }

  // Opens the storage and returns every record; null when the browser refuses it.
  async function open(reportProblem) {
    onProblem = reportProblem;
    try {
      const opening = indexedDB.open(databaseName, 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore(storeName, {keyPath: 'path'});
      database = await request(opening);
      return await request(database.transaction(storeName).objectStore(storeName).getAll());
    } catch (error) {
      database = null;
      onProblem(refusedMessage);
      return null;
    }
  }

  // One change in a transaction of its own, committed at once: the page may be gone a moment later.
  function change(apply) {
    if (!database) return;
    try {
      const transaction = database.transaction(storeName, 'readwrite');
      transaction.onabort = () => onProblem(problemOf(transaction.error));
      apply(transaction.objectStore(storeName));
      if (transaction.commit) transaction.commit();
    } catch (error) {
      onProblem(problemOf(error));
    }
  }

  return {
    open,
    putFile: (path, data) => change(store => store.put({path, data})),
    putFolder: path => change(store => store.put({path, folder: true})),
    remove: path => change(store => store.delete(path)),
    // Everything below a folder that is renamed or removed.
    removeBelow: path => change(store => store.delete(IDBKeyRange.bound(path + '/', path + '/\uffff'))),
  };
})();
