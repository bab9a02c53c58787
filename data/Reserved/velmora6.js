// Survey page script library. Every generated survey page loads this file; the scripts that the
// page, its questions, rules and triggers write call the functions below. Plain script, no
// libraries, so that it runs in any browser that shows the survey.
//
// Fields are reached through the survey form: document.VlmSurvey[name]. Buttons and other page
// elements are reached by element id.
//
// The state cookie: "VlmSurvey_" followed by the survey's name (the hidden field VlmSurveyName,
// else the page's path), letters, digits and "_" only, kept for 365 days on the path "/". It
// holds "submitted" once the respondent has sent the last page, so that the same browser cannot
// complete the survey twice.

var VLM_COOKIE_DAYS = 365;

function VlmGetElement(id) {
    return document.getElementById(id);
}

// The value of a form field by name: a text field's text, the value of the selected radio
// button of a group, the value of the selected option of a select box; "" when there is none.
function VlmFieldValue(name) {
    var form = document.VlmSurvey;
    var field = form ? form[name] : null;
    if (!field) field = document.getElementById(name);
    if (!field) return '';
    if (field.options && field.tagName && field.tagName.toLowerCase() == 'select') {
        if (field.selectedIndex < 0) return '';
        return field.options[field.selectedIndex].value;
    }
    if (field.length !== undefined && field.tagName === undefined) {
        for (var i = 0; i < field.length; i++) {
            var item = field[i];
            if ((item.type == 'radio' || item.type == 'checkbox')) {
                if (item.checked) return item.value;
            } else if (item.value !== '') {
                return item.value;
            }
        }
        return '';
    }
    if (field.type == 'radio' || field.type == 'checkbox') return field.checked ? field.value : '';
    return field.value === undefined || field.value === null ? '' : String(field.value);
}

function VlmIsBlank(text) {
    return String(text).replace(/^\s+|\s+$/g, '') === '';
}

// True when any of the buttons with these ids is selected; false for none.
function VlmAnyButtonSelected() {
    for (var i = 0; i < arguments.length; i++) {
        var e = VlmGetElement(arguments[i]);
        if (e && e.checked) return true;
    }
    return false;
}

// How many of the inputs with these ids are selected.
function VlmSelectedCount() {
    var n = 0;
    for (var i = 0; i < arguments.length; i++) {
        var e = VlmGetElement(arguments[i]);
        if (e && e.checked) n++;
    }
    return n;
}

// The ids of those given buttons that are selected, joined by "|".
function VlmSelectedButtons() {
    var ids = [];
    for (var i = 0; i < arguments.length; i++) {
        var e = VlmGetElement(arguments[i]);
        if (e && e.checked) ids.push(arguments[i]);
    }
    return ids.join('|');
}

// Deselects the buttons with these ids; with no ids nothing happens.
function VlmClearCheckboxes() {
    for (var i = 0; i < arguments.length; i++) {
        var e = VlmGetElement(arguments[i]);
        if (e) e.checked = false;
    }
}

// The index of the selected option; 0 is the placeholder option, -1 none.
function VlmSelectedOption(options) {
    if (!options) return -1;
    if (options.selectedIndex !== undefined) return options.selectedIndex;
    for (var i = 0; i < options.length; i++)
        if (options[i].selected) return i;
    return -1;
}

// Removes the option with this value from the select box of that name.
function VlmRemoveOption(name, value) {
    var box = document.VlmSurvey ? document.VlmSurvey[name] : null;
    if (!box || !box.options) box = VlmGetElement(name);
    if (!box || !box.options) return;
    for (var i = box.options.length - 1; i >= 0; i--)
        if (box.options[i].value == value) box.remove(i);
}

// Puts the items of the array into a random order, in place (every order equally likely).
function VlmShuffleArray(items) {
    for (var i = items.length - 1; i > 0; i--) {
        var j = Math.floor(Math.random() * (i + 1));
        var t = items[i];
        items[i] = items[j];
        items[j] = t;
    }
    return items;
}

// Shows the message and brings the question at the anchor ("#" + field name) into view.
function VlmJumpToQuestion(anchor, message) {
    alert(message);
    var name = String(anchor).replace(/^#/, '');
    var target = document.getElementsByName(name);
    var e = target && target.length ? target[0] : VlmGetElement(name);
    if (e && e.scrollIntoView) e.scrollIntoView();
    else window.location.hash = anchor;
    return false;
}

// The entries of a jump list "position|#anchor;...", as [position, anchor] pairs.
function VlmJumpList(list) {
    var result = [];
    var entries = String(list).split(';');
    for (var i = 0; i < entries.length; i++) {
        if (entries[i] === '') continue;
        var bar = entries[i].indexOf('|#');
        if (bar < 0) continue;
        result.push([parseInt(entries[i].substring(0, bar), 10), entries[i].substring(bar + 2)]);
    }
    return result;
}

// Moves the page to the anchor whose position matches the chosen option of the select box.
function SelectJump(box, list) {
    var entries = VlmJumpList(list);
    for (var i = 0; i < entries.length; i++) {
        if (entries[i][0] == box.selectedIndex) {
            window.location.hash = '#' + entries[i][1];
            return entries[i][1];
        }
    }
    return '';
}

// The sum of the given fields; empty and non-numeric fields count as 0.
function VlmFieldTotal() {
    var total = 0;
    for (var i = 0; i < arguments.length; i++) {
        var n = parseFloat(VlmFieldValue(arguments[i]));
        if (!isNaN(n) && isFinite(n)) total += n;
    }
    return total;
}

// True when any of the given fields holds an answer.
function VlmAnyAnswered() {
    for (var i = 0; i < arguments.length; i++)
        if (!VlmIsBlank(VlmFieldValue(arguments[i]))) return true;
    return false;
}

// True when any of the given fields holds no answer.
function VlmAnyNotAnswered() {
    for (var i = 0; i < arguments.length; i++)
        if (VlmIsBlank(VlmFieldValue(arguments[i]))) return true;
    return false;
}

// Writes 0 into each of the given text fields that holds no answer.
function VlmZeroNotAnswered() {
    for (var i = 0; i < arguments.length; i++) {
        var field = document.VlmSurvey ? document.VlmSurvey[arguments[i]] : null;
        if (field && field.value !== undefined && VlmIsBlank(field.value)) field.value = '0';
    }
}

// True when every given row holds a rank (not empty, not 0) and no rank is given twice.
function VlmValidateRankings() {
    var seen = {};
    for (var i = 0; i < arguments.length; i++) {
        var rank = VlmFieldValue(arguments[i]);
        if (VlmIsBlank(rank) || rank == '0') return false;
        if (seen['r' + rank]) return false;
        seen['r' + rank] = true;
    }
    return true;
}

// The value of a query parameter of the page's address; "" when it is missing.
function VlmGetUrlParameter(name) {
    var query = window.location.search.replace(/^\?/, '').split('&');
    for (var i = 0; i < query.length; i++) {
        var eq = query[i].indexOf('=');
        var key = eq < 0 ? query[i] : query[i].substring(0, eq);
        if (decodeURIComponent(key) == name)
            return eq < 0 ? '' : decodeURIComponent(query[i].substring(eq + 1).replace(/\+/g, ' '));
    }
    return '';
}

// Shuffles the options of the select box of that name, keeping the placeholder option (value
// "" or 0 in first place) first. The preselection, when given, is the index of the option to
// keep selected or the stored answer's value; a placeholder still in "%name%" form selects
// nothing.
function RandomizeChoices(name, preselection) {
    var box = document.VlmSurvey ? document.VlmSurvey[name] : null;
    if (!box || !box.options) box = VlmGetElement(name);
    if (!box || !box.options) return;
    var first = 0;
    if (box.options.length > 0 && (box.options[0].value === '' || box.options[0].value == '0')) first = 1;
    var options = [];
    for (var i = first; i < box.options.length; i++)
        options.push({ text: box.options[i].text, value: box.options[i].value });
    // The value to keep selected: the option at the given index, the given stored answer, or
    // else what was selected before.
    var keep = box.selectedIndex >= first ? box.options[box.selectedIndex].value : null;
    if (typeof preselection == 'number') {
        keep = preselection >= 0 && preselection < box.options.length ? box.options[preselection].value : null;
    } else if (preselection !== undefined && preselection !== null) {
        keep = /^%.*%$/.test(String(preselection)) ? keep : String(preselection);
    }
    VlmShuffleArray(options);
    for (var k = 0; k < options.length; k++) {
        box.options[first + k].text = options[k].text;
        box.options[first + k].value = options[k].value;
    }
    box.selectedIndex = first == 1 ? 0 : -1;
    if (keep !== null)
        for (var m = 0; m < box.options.length; m++)
            if (box.options[m].value == keep) box.selectedIndex = m;
}

function CurrentPageCookieName() {
    var form = document.VlmSurvey;
    var survey = form && form.VlmSurveyName ? form.VlmSurveyName.value : window.location.pathname;
    return 'VlmSurvey_' + String(survey).replace(/[^A-Za-z0-9_]/g, '_');
}

// The value of a browser cookie; false when there is none.
function GetCookieValue(name) {
    var parts = document.cookie ? document.cookie.split(';') : [];
    for (var i = 0; i < parts.length; i++) {
        var part = parts[i].replace(/^\s+/, '');
        var eq = part.indexOf('=');
        if (eq > 0 && part.substring(0, eq) == name) return decodeURIComponent(part.substring(eq + 1));
    }
    return false;
}

// Stores the value under the survey's cookie name.
function SaveCurrentPage(value) {
    var expires = new Date();
    expires.setTime(expires.getTime() + VLM_COOKIE_DAYS * 24 * 60 * 60 * 1000);
    document.cookie = CurrentPageCookieName() + '=' + encodeURIComponent(value) + '; expires=' + expires.toUTCString()
        + '; path=/';
}
