* Each line of output names a check, the values it found and 1 when they
* are the values worked out by hand.
COMPUTE s = 0
COMPUTE passes = 0
DO i = 10,1,-3
  COMPUTE s = s + i
  COMPUTE passes = passes + 1
END DO
DISPLAY "DO 10,1,-3:" passes i s (passes==4.AND.i==1.AND.s==22)

COMPUTE passes = 0
DO i = 1,0
  COMPUTE passes = passes + 1
END DO
DISPLAY "DO 1,0:" passes i (passes==0.AND.i==1)

COMPUTE passes = 0
DO i = 1,5
  COMPUTE i = i + 10
  COMPUTE passes = passes + 1
END DO
DISPLAY "DO body changes i:" passes i (passes==5.AND.i==55)

COMPUTE k = 99
COMPUTE t = 0
DOFOR k = 1 TO 4 7
  COMPUTE t = t + k
END
DISPLAY "DOFOR 1 TO 4 7:" t k (t==17.AND.k==99)

COMPUTE passes = 0
DOFOR k = 5 6 7
  COMPUTE passes = passes + 1
  IF k == 6
    __BREAK
END
DISPLAY "DOFOR __BREAK:" passes k (passes==2.AND.k==99)

COMPUTE n = 0
WHILE n < 5
  COMPUTE n = n + 1
END
DISPLAY "WHILE:" n (n==5)

COMPUTE n = 0
COMPUTE t = 0
WHILE n < 6
{
  COMPUTE n = n + 1
  IF n == 2
    __NEXT
  COMPUTE t = t + n
}
END
DISPLAY "WHILE __NEXT:" t (t==19)

COMPUTE m = 10
UNTIL m > 3
  COMPUTE m = m + 100
END
DISPLAY "UNTIL body first:" m (m==110)

COMPUTE r = 0
DO x = 1,3
  IF x == 1
    COMPUTE r = r * 10 + 7
  ELSE IF x == 2
    COMPUTE r = r * 10 + 8
  ELSE
    COMPUTE r = r * 10 + 9
END
DISPLAY "IF ELSE IF ELSE:" r (r==789)

COMPUTE b = 0
BEGIN
COMPUTE x = 2
IF x == 2 { COMPUTE b = b + 1
  COMPUTE b = b + 10
}
IF x == 3 { COMPUTE b = b + 100
  COMPUTE b = b + 1000
}
END
DISPLAY "IF with braces:" b (b==11)

COMPUTE total = 0
DO i = 1,10
  IF i == 3
    __NEXT
  IF i == 6
    __BREAK
  COMPUTE total = total + i
END DO
DISPLAY "DO __NEXT __BREAK:" total i (total==12.AND.i==6)

COMPUTE c = 0
COMPUTE p = 0
DO a = 1,3
  DO b = 1,4
    DO d = 1,5
      COMPUTE c = c + 1
      COMPUTE p = p + a * b * d
    END
  END
END
DISPLAY "three deep:" c p (c==60.AND.p==900)

COMPUTE q = 0
LOOP
  COMPUTE q = q + 1
  IF q == 7
    __BREAK
END
DISPLAY "LOOP __BREAK:" q (q==7)

COMPUTE j = 0
BEGIN
:top
COMPUTE j = j + 1
IF j < 4
  BRANCH top
BRANCH done
COMPUTE j = -1
:done
END
DISPLAY "BRANCH:" j (j==4)

COMPUTE z = 0
{
COMPUTE z = 1
RETURN
COMPUTE z = 2
}
DISPLAY "RETURN:" z (z==1)

MENU "Pick"
CHOICE "first"
  COMPUTE z = 10
CHOICE "second"
  COMPUTE z = 20
END
DISPLAY "MENU without a choice:" z (z==1)

* Options and parameters of an instruction inside a loop are taken anew
* on every pass.
COMPUTE d = 44
DO i = 1,3
  DISPLAY(DEL=COM) "pass" i (i*i) (d+i)
END
DO i = 1,2
  DISPLAY(HOLD) "held" i
END
DISPLAY "end"
