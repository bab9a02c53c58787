^TITLE "Customer survey"
^HIDE-RESERVED-QUESTIONS
^^ written by the converter
^QUESTION ZZZZZZOK
Welcome to our café survey.<br>
^GET OK
^SECTION 2, "Your visit"
^QUESTION 1
<div class="body">How was your visit?</div>
^GET CHOICE "Good", "Bad, very bad", "Neutral"
^QUESTION 2
Which did you order?
^GET MULTIPLE CHOICES "Coffee", "Tea", "Other"
^QUESTION 2Specified
^GET MULTITEXT "Other"
^QUESTION 3
Rate us.
^GET CHOICE-VALUE "1. Poor", "2. Fair", "3. Good"
^QUESTION 4
Your details
^FORMAT SIZE "20|3|"
^GET MULTITEXT "Name", "Age"
^QUESTION 5
Comments?
^FORMAT SIZE "40|||"
^GET QUOTE
^QUESTION REMOTE_ADDR
^GET QUOTE
