SV:6.0
SI:P
ST:Pets
GC:2
GW:pet
GD:an animal at home
GW:meal
GD:food
QC:10
QH:Instructions
QX:textblock
QB:Welcome
QI:P001.gif
QH:Q1
QX:single
QB:Your pet?
QN:(Click here to choose)
QA:radio
QL:0
CC:2
CL:Cat
CB:1
CL:Dog
CB:2
QG:1
QH:Q2
QX:multiple
QB:Its meals?
QV:<1
CC:2
CL:Dry
CL:Wet
QH:Q3
QX:textarea
QB:Why a %Q1%?
QM:2
QP:
QH:Q4
QX:text
QB:Its age?
QN:(Click here to choose)
QL:1
TC:1
TL:Years
TX:int
QH:Q5_A
QX:text
QB:Rate the petNotes
QL:0
TC:2
TL:Sleep
TX:text
TR:
TL:Play
TX:text
TR:
QG:1
QI:P002.gif
QH:Q5_B
QX:single
QB:Rate the petHealth
QN:(Click here to choose)
QR:
TC:2
TL:Sleep
TL:Play
CC:2
CL:Good
CB:1
CL:Bad
CB:2
QG:1
QI:P002.gif
QH:Q5_C
QX:multiple
QB:Rate the petCare\nSleep
QT:1
CC:2
CL:Vet
CL:Home
QG:1
QI:P002.gif
QH:Q5_C
QX:multiple
QB:Rate the petCare\nPlay
QT:2
CC:2
CL:Vet
CL:Home
QG:1
QI:P002.gif
QH:Q6
QX:single
QB:Again?
QN:(Click here to choose)
QA:radio
QL:0
CC:2
CL:Yes
CB:1
CL:No
CB:2
BC:1
BP:9
BD:10
BE:7_2|Q|1|==|9_1|Q|1|==|AND
ET:Survey Complete.
EX:Thank you for completing this survey.
VR:Please answer question %Q.
VM:Please choose at least %1 answers to question %Q.
VX:Please choose no more than %1 answers to question %Q.
VC:Please choose exactly %1 answers to question %Q.
VS:The answers to question %Q must add up to %1.
VE:
VL:Please enter at least %1 characters for question %Q.
VI:%Q needs a whole number
VF:
VG:Please enter a value from %1 to %2 for question %Q.
VO:Please give each item of question %Q a different rank.
