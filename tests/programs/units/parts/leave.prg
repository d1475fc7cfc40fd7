DISPLAY "in the file"
RET "leaving the file"
DISPLAY "not reached"
