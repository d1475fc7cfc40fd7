COMPUTE count = 41+1
DISPLAY "in the start-up file"
