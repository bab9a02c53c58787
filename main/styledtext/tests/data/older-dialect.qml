^TITLE ""
^QUESTION ZZZZZZOK
Thank you for taking part.
^GET OK 
^SECTION A, "About you"
^QUESTION 1
How old are you?
^FORMAT SIZE "5|3|"
^GET VALUE -16000, 16000
^QUESTION Gender
^FORMAT BREAK "|<BR>|"
^FORMAT CHOICE "Female|<I>Male</I>|"
^GET CHOICE "Female", "Male"
^GOTO QUESTION 4 ""
^HTML "<P>"
^QUESTION Fruit
Which fruit do you like?
^FORMAT BREAK "|<BR>|<BR>|"
^FORMAT SPECIFY "Other|"
^FORMAT CHOICE "Apples|Pears|Other|"
^GET MULTIPLE CHOICES "Apples", "Pears", "Other"
^QUESTION FruitSpecified
^GET MULTITEXT "Other"

^QUESTION 3b
Do you drive?
^FORMAT BREAK "<BR>|<BR>|"
^FORMAT CHOICE "m Yes|No|"
^GET CHOICE "Yes [Go to question Q5]", "No"
^GOTO QUESTION Q5 ON 1
^QUESTION 4
How do we compare?
^FORMAT SIDEBYSIDE BEGIN
^FORMAT LEFTHEADING "Now"
^FORMAT CHOICE "Good|Bad|"
^GET DROPDOWN 2, "Good", "Bad", "Price", "Service"
^QUESTION 4SideBySide
^FORMAT SIDEBYSIDE END
^FORMAT RIGHTHEADING "Then"
^FORMAT CHOICE "Better|Worse|"
^GET DROPDOWN 2, "Better", "Worse", "Price", "Service"
^QUESTION 5
Your name and town:
^FORMAT SIZE "5|3|"
^FORMAT BREAK "|<BR>|"
^FORMAT TOPIC "Name:| Town:<P>|"
^GET MULTITEXT "Name:", "Town:"
^REQUIRED
^^ask the towns again<P>
^QUESTION 6
Anything else?
^FORMAT SIZE "60|"
^FORMAT BREAK "<BR>|"
^FORMAT CHOICE "Also this|"
^GET QUOTE 
^SECTION B, "Thanks"
^QUESTION ZZZZZZOK
That was all.
^GET OK 
^HIDE-RESERVED-QUESTIONS
^^reserved field names for collecting Internet information about respondent
^QUESTION HTTP_USER_AGENT
The code name of the browser used to complete the survey.
^GET QUOTE
^QUESTION REMOTE_ADDR
The remote address identified by the web server.
^GET QUOTE
^QUESTION REMOTE_HOST
The remote host identified by the web server.
^GET QUOTE
^QUESTION REMOTE_NAME
The remote name identified by the web server.
^GET QUOTE
^QUESTION REMOTE_USER
The remote user identified by the web server.
^GET QUOTE
^QUESTION EMAIL_DATE_RECEIVED
The date this survey was submitted.
^GET QUOTE
^QUESTION EMAIL_ADDRESS_RECEIVED_FROM
The e-mail address the survey was sent from.
^GET QUOTE
^QUESTION TEXT_EMAIL_VALIDATION_ERRORS
Any errors found when parsing the text e-mail response file.  You should manually verify that the answers are stored correctly.  Choices and topics need to fit on single lines (unseparated by carriage returns).
^GET QUOTE
^QUESTION TEXT_EMAIL_RESPONSE
The entire response file for this record (for e-mail text responses only).
^GET QUOTE
