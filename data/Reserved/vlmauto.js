<script type="text/javascript" language="JavaScript1.3"><!--
// Five minutes after AutoSubmit is called the survey is reset (Reset true) or submitted (Reset
// false). Used by kiosk surveys, so an abandoned page does not keep its answers.
var VlmAutoTimer = null;
function AutoSubmit(Reset) {
    if (VlmAutoTimer) clearTimeout(VlmAutoTimer);
    VlmAutoTimer = setTimeout(function () {
        var form = document.VlmSurvey;
        if (!form) return;
        if (Reset) {
            form.reset();
        } else if (typeof VlmProcessPage != 'function' || VlmProcessPage()) {
            // The form's own submit, since a button named "submit" hides the method.
            HTMLFormElement.prototype.submit.call(form);
        }
    }, 5 * 60 * 1000);
}
// --></script>
