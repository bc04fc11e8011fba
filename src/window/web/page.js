// SPDX-License-Identifier: MIT
// The page's side of the button, run before the module loads: the page is already painted and
// usable, and a click that comes before the core is ready is answered as soon as it is.
(function () {
    // The page names its controls as the window's design does, and tells this script which is which.
    var form = document.querySelector('main');
    var countBox = document.getElementById(form.dataset.countBox);
    var outputBox = document.getElementById(form.dataset.outputBox);
    // Unseen, and spoken politely by a screen reader whenever its text is replaced.
    var spoken = document.querySelector('[role="status"]');
    var announced = false;
    var listing = null;
    var clickedEarly = false;

    function listBinarySum() {
        if (!listing) {
            clickedEarly = true;
            return;
        }
        // maxlength holds for what a person types, pastes or drops, not for a value a script
        // sets, which fires no event: the box is cut here, as a paste is, and the listing is of
        // what it then holds.
        if (countBox.value.length > countBox.maxLength)
            countBox.value = countBox.value.slice(0, countBox.maxLength);
        var answer = listing(countBox.value);
        outputBox.value = answer.text;
        // Like the desktop box, show the first line, not the end where the value left the caret.
        outputBox.setSelectionRange(0, 0);
        outputBox.scrollTo({ top: 0, behavior: 'instant' });
        // The answer arrives where the focus is not: say it without moving the focus. Orca takes
        // a live region's text that is the same as the last one it queued for a duplicate and
        // drops it (seen with Orca 43.1, Debian 12), so every other time the line ends in a
        // no-break space, which is not heard: the same answer twice is spoken twice. A page cannot
        // tell which screen reader reads it, and the space costs the others nothing.
        announced = !announced;
        spoken.textContent = answer.spoken + (announced ? '' : '\u00a0');
    }

    document.getElementById(form.dataset.button).addEventListener('click', listBinarySum);

    // Opened from disk, the browser would refuse the manifest as a cross-origin request and say so
    // in the console; only a served page can be installed anyway.
    if (location.protocol !== 'file:') {
        var manifest = document.createElement('link');
        manifest.rel = 'manifest';
        manifest.href = 'manifest.webmanifest';
        document.head.appendChild(manifest);
    }

    // Served, the page keeps its files for the next visit without a network; a browser has
    // service workers only for a page from a host, and over HTTPS or from the machine itself.
    // Registered once the page has loaded, so that the worker's fetching never delays its own.
    if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
        window.addEventListener('load', function () {
            navigator.serviceWorker.register('serviceworker.js').catch(function (error) {
                console.warn('The page will not open offline:', error);
            });
        });
    }

    Module['onRuntimeInitialized'] = function () {
        listing = function (text) {
            var stack = stackSave();
            var bytes = (text.length + 1) * 2;
            var countText = stackAlloc(bytes);
            stringToUTF16(text, countText, bytes);
            var result = UTF16ToString(_listBinarySum(countText, text.length));
            stackRestore(stack);
            return { text: result, spoken: result.slice(_spokenLineStart()) };
        };
        performance.mark('core-ready');
        if (clickedEarly)
            listBinarySum();
    };
})();
